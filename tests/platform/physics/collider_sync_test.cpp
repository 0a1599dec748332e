// Colliders follow what game code does to transforms and hierarchies between steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/physics_scene.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ColliderSync, AChildMovedSidewaysIsFoundAtItsNewPlace) {
    // The player's body slides between lanes under a rigidbody that only drives forward.
    PhysicsScene s;
    s.box("Volume", {3, 0, 0}, {1, 1, 1}, true);
    GameObject& car = s.object("Car", {0, 0, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& body = s.box("Body", {0, 0, 0}, {1, 1, 1}, false, &car.transform());
    s.steps(3);
    EXPECT_THAT(s.journal, IsEmpty());
    body.transform().setLocalPosition({3, 0, 0});
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Volume enter Body", "Body enter Volume"));
    EXPECT_EQ(rb.position(), glm::vec3(0.f));
    s.journal.clear();
    body.transform().setLocalPosition({0, 0, 0});
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Volume exit Body", "Body exit Volume"));
}

TEST(ColliderSync, AChildOfAMovingBodyRidesAlongAndCanStillBeMovedLocally) {
    PhysicsScene s;
    s.box("Volume", {2, 0, 10}, {1, 1, 1}, true);
    GameObject& car = s.object("Car", {0, 0, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& body = s.box("Body", {0, 0, 0}, {1, 1, 1}, false, &car.transform());
    rb.setVelocity({0, 0, 10});
    s.steps(40);  // z = 8, the body passes beside the volume
    body.transform().setLocalPosition({2, 0, 0});
    s.steps(15);  // z = 11: through it
    EXPECT_EQ(s.count("Volume enter Body"), 1);
    EXPECT_EQ(s.count("Volume exit Body"), 0);
    s.steps(10);
    EXPECT_EQ(s.count("Volume exit Body"), 1);
    EXPECT_NEAR(body.transform().position().z, rb.position().z, 1e-5f);
}

TEST(ColliderSync, StaticCollidersAndKinematicBodiesMovedByTransformMoveInTheWorld) {
    PhysicsScene s;
    Rigidbody& probe = s.body("Probe", {0, 0, 0});
    GameObject& road = s.object("Road", {0, 0, 50});
    s.box("Finish", {0, 0, 0}, {2, 2, 2}, true, &road.transform());  // moved through its parent
    Rigidbody& truck = s.body("Truck", {20, 0, 0});
    truck.setIsKinematic(true);
    s.steps(2);
    EXPECT_THAT(s.journal, IsEmpty());

    road.transform().setPosition({0, 0, 0});
    s.steps(1);
    EXPECT_EQ(s.count("Finish enter Probe"), 1);

    s.box("Gate", {0, 0, -30}, {2, 2, 2}, true);
    truck.transform().setPosition({0, 0, -30});  // placed by game code, not moved by physics
    s.steps(1);
    EXPECT_EQ(s.count("Gate enter Truck"), 1);
    EXPECT_EQ(probe.position(), glm::vec3(0.f));
}

TEST(ColliderSync, ReparentingUnderABodyJoinsItsCompound) {
    // A trigger volume built at run time and moved under a car's part, as a pool does it.
    PhysicsScene s;
    GameObject& car = s.object("Car", {0, 0, 0});
    car.addComponent<ContactLog>(s.journal, "Car");
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    GameObject& part = s.object("Part", {0, 0, 0}, &car.transform());
    GameObject& volume = s.box("TriggerVolume", {0, 0, 0.5f}, {1, 1, 1}, true);
    volume.transform().setParent(&part.transform());
    EXPECT_EQ(volume.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    s.box("Body", {0, 0, 20}, {1, 1, 1});  // static, ahead
    rb.setVelocity({0, 0, 10});
    s.run(2.f);  // the volume's front reaches z = 19.5 after 1.9 s
    // The volume, ahead of the car's origin, reaches the static box; the car hears it.
    EXPECT_EQ(s.count("Car enter Body"), 1);
    EXPECT_EQ(s.count("TriggerVolume enter Body"), 1);
    EXPECT_EQ(s.count("Body enter TriggerVolume"), 1);
}

TEST(ColliderSync, AddingARigidbodyLaterTakesTheCollidersAlreadyThere) {
    PhysicsScene s;
    GameObject& crate = s.box("Crate", {0, 5, 0});
    s.box("Part", {1, 0, 0}, {1, 1, 1}, false, &crate.transform());
    s.steps(2);
    EXPECT_EQ(crate.transform().position().y, 5.f);  // static so far
    Rigidbody& rb = crate.addComponent<Rigidbody>();
    s.steps(10);
    EXPECT_LT(rb.position().y, 5.f);
    EXPECT_NEAR(s.engine.find("Part")->transform().position().x, 1.f, 1e-5f);
    destroy(rb);
    s.steps(2);  // the component goes at the end of the frame; the crate is static again
    const float y = crate.transform().position().y;
    s.steps(5);
    EXPECT_EQ(crate.transform().position().y, y);
}

TEST(ColliderSync, ScaleAndShapeChangesResizeTheBox) {
    PhysicsScene s;
    GameObject& gate = s.box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    s.body("Car", {3, 0, 0});
    s.steps(1);
    EXPECT_THAT(s.journal, IsEmpty());
    gate.transform().setLocalScale({6, 1, 1});  // now reaches x = 3
    s.steps(1);
    EXPECT_EQ(s.count("Gate enter Car"), 1);
    gate.getComponent<BoxCollider>()->setSize({0.2f, 1, 1});  // 1.2 wide after scale
    s.steps(1);
    EXPECT_EQ(s.count("Gate exit Car"), 1);
    gate.getComponent<BoxCollider>()->setCenter({0.5f, 0, 0});  // centre at x = 3 after scale
    s.steps(1);
    EXPECT_EQ(s.count("Gate enter Car"), 2);
}

TEST(ColliderSync, AColliderSwitchedOffAloneLeavesItsBodysCompound) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& car = s.object("Car", {0, 1.5f, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    GameObject& wheels = s.box("Wheels", {0, -1, 0}, {1, 1, 1}, false, &car.transform());
    s.run(1.f);
    EXPECT_NEAR(rb.position().y, 1.5f, 0.05f);  // standing on its wheels
    wheels.getComponent<BoxCollider>()->setEnabled(false);
    s.run(1.f);
    EXPECT_LT(rb.position().y, 0.f);  // nothing left to stand on
}

TEST(ColliderSync, BoundsAndClosestPointFollowTheTransform) {
    PhysicsScene s;
    GameObject& o = s.box("Box", {10, 0, 0}, {2, 2, 4});
    o.transform().setRotation(Transform::euler({0, 90, 0}));
    auto& box = *o.getComponent<BoxCollider>();
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.extents.x, 2.f, 1e-5f);  // the long side now lies along x
    EXPECT_NEAR(b.extents.z, 1.f, 1e-5f);
    EXPECT_TRUE(b.contains({11.9f, 0, 0}));
    EXPECT_FALSE(b.contains({10, 0, 1.1f}));
    const glm::vec3 c = box.closestPoint({20, 0, 0});
    EXPECT_NEAR(c.x, 12.f, 1e-5f);
    EXPECT_EQ(box.closestPoint({10.5f, 0.5f, 0}), glm::vec3(10.5f, 0.5f, 0));  // inside
}


// A step looks only at what moved or changed; these are the ways something can, each of which
// the world must hear of.
TEST(ColliderSync, AMoveReachesCollidersBelowPartsThatAreAlreadyStale) {
    PhysicsScene s;
    s.body("Probe", {0, 0, 0});
    // A static collider two levels down: moving its parent leaves that parent's matrix stale, so
    // a later move of the root finds the chain stale on its way down.
    GameObject& root = s.object("Root", {0, 0, 50});
    GameObject& mid = s.object("Mid", {0, 0, 0}, &root.transform());
    s.box("Gate", {0, 0, 0}, {2, 2, 2}, true, &mid.transform());
    s.steps(1);
    mid.transform().setLocalPosition({0, 0, 5});
    root.transform().setPosition({0, 0, -5});  // Gate at z = 0 now
    s.steps(1);
    EXPECT_EQ(s.count("Gate enter Probe"), 1);

    // Under a moving body the parts go stale every step, as physics writes the body back; a part
    // moved by game code still carries its collider along.
    GameObject& car = s.object("Car", {10, 0, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 1});
    GameObject& model = s.object("Model", {0, 0, 0}, &car.transform());
    s.box("Bumper", {0, 0, 0}, {1, 1, 1}, false, &model.transform());
    s.box("Mark", {13, 0, 0.5f}, {1, 1, 1}, true);
    s.steps(5);
    EXPECT_EQ(s.count("Mark enter Bumper"), 0);
    model.transform().setLocalPosition({3, 0, 0});
    s.steps(1);
    EXPECT_EQ(s.count("Mark enter Bumper"), 1);
}

TEST(ColliderSync, ALayerChangedBetweenStepsFiltersFromTheNextStep) {
    PhysicsScene s;
    s.world.defineLayer(8, "Ghost");
    s.world.setLayerCollision(8, 0, false);
    GameObject& gate = s.box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    s.body("Probe", {0, 0, 0});
    s.steps(1);
    EXPECT_EQ(s.count("Gate enter Probe"), 1);
    gate.setLayer(8);
    s.steps(2);
    EXPECT_EQ(s.count("Gate exit Probe"), 1);
    gate.setLayer(0);
    s.steps(1);
    EXPECT_EQ(s.count("Gate enter Probe"), 2);
}

TEST(ColliderSync, ABodyUnderAMovingBodyGoesItsOwnWayOrIsCarriedByWhicheverWritesBackLast) {
    // Bodies are written back in the order they joined. A nested body written after its parent
    // stays where its own simulation put it; one written before it is carried by the parent's
    // write, which places it anew for the next step.
    for (const bool trailerFirst : {false, true}) {
        SCOPED_TRACE(trailerFirst ? "trailer joined first" : "truck joined first");
        PhysicsScene s;
        Rigidbody* early = trailerFirst ? &s.body("Trailer", {0, 0, -6}) : nullptr;
        GameObject& truck = s.object("Truck", {0, 0, 0});
        Rigidbody& rb = truck.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity({0, 0, 10});
        Rigidbody& trailer = early ? *early : s.body("Trailer", {0, 0, -6});
        trailer.transform().setParent(&truck.transform());
        s.steps(50);  // one second
        EXPECT_NEAR(rb.position().z, 10.f, 0.2f);
        if (trailerFirst)
            EXPECT_NEAR(trailer.position().z, rb.position().z - 6.f, 0.01f);
        else
            EXPECT_EQ(trailer.position().z, -6.f);
    }
}

TEST(ColliderSync, ASubtreeMovedFromOneBodyToAnotherRidesWithTheNewOne) {
    PhysicsScene s;
    auto car = [&](const char* name, float x) -> Rigidbody& {
        GameObject& o = s.object(name, {x, 0, 0});
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        return rb;
    };
    Rigidbody& a = car("A", 0);
    Rigidbody& b = car("B", 20);
    GameObject& rack = s.object("Rack", {0, 0, 0}, &a.transform());
    GameObject& box = s.box("Box", {0, 0, 0}, {1, 1, 1}, false, &rack.transform());
    s.steps(2);
    rack.transform().setParent(&b.transform(), false);
    EXPECT_EQ(box.getComponent<BoxCollider>()->attachedRigidbody(), &b);
    b.setVelocity({0, 0, 10});
    s.box("Mark", {20, 0, 5}, {1, 1, 1}, true);
    s.steps(30);  // B and its box pass z = 5
    EXPECT_EQ(s.count("Mark enter Box"), 1);
    EXPECT_EQ(a.position(), glm::vec3(0.f));
}

}  // namespace
}  // namespace rb::test
