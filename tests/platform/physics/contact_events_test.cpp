// Trigger and collision events: once per collider pair and step, who receives them, objects
// switched off or destroyed, callbacks that change the scene, and which body kinds make events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/physics/physics_scene.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The car's centre starts at -5 and moves at 5 m/s. Overlap begins at x = -2.5 (gate half 2 plus
// car half 0.5), about 0.5 s in, and ends past x = 2.5. The strict lists would fail on a repeated
// line, so a lasting overlap must raise no further events.
TEST(ContactEvents, TriggerEnterAndExitOncePerPairWhileManyPointsTouch) {
    PhysicsScene s;
    s.box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    Rigidbody& car = s.body("Car", {-5, 0, 0});
    car.setVelocity({5, 0, 0});
    s.run(0.6f);  // inside the gate, wholly: every face overlaps
    EXPECT_THAT(s.journal, ElementsAre("Gate enter Car", "Car enter Gate"));
    s.journal.clear();
    s.run(2.f);  // out the other side
    EXPECT_THAT(s.journal, ElementsAre("Gate exit Car", "Car exit Gate"));
    EXPECT_GT(car.position().x, 3.f);
}

// The boxes cover x from -2.5 to -0.5 and from 0.5 to 2.5, so a plank 4 wide lies on both. Both
// pairs can begin in the same step, and the unordered match leaves open which comes first.
TEST(ContactEvents, RestingAcrossTwoBoxesHitsEachOnceWithItsContactPoints) {
    PhysicsScene s;
    s.box("Left", {-1.5f, 0, 0}, {2, 1, 2});
    s.box("Right", {1.5f, 0, 0}, {2, 1, 2});
    Rigidbody& plank = s.body("Plank", {0, 1.2f, 0}, {4, 0.5f, 1}, true);
    s.run(2.f);
    EXPECT_THAT(s.journal, UnorderedElementsAre("Plank hit Left", "Left hit Plank", "Plank hit Right",
                                                "Right hit Plank"));
    EXPECT_NEAR(plank.position().y, 0.75f, 0.02f);  // resting on top

    // ContactLog copies the contact points into its own vector, so they can be read after the
    // step. The member last holds the later of the two hits, and the checks hold for either box.
    auto& log = *plank.gameObject().getComponent<ContactLog>();
    EXPECT_GE(log.last.contacts.size(), 2u);
    for (const ContactPoint& p : log.last.contacts) EXPECT_GT(p.normal.y, 0.9f);  // pushes the plank up
    // The plank moves down and the box stands still, so a positive y means the other side's
    // velocity minus the receiver's.
    EXPECT_GT(log.last.relativeVelocity.y, 0.f);  // the plank came down onto it
    EXPECT_EQ(log.last.rigidbody, nullptr);
    EXPECT_EQ(log.last.thisCollider, plank.gameObject().getComponent<BoxCollider>());
    auto& right = *s.engine.find("Right")->getComponent<ContactLog>();
    EXPECT_EQ(right.last.rigidbody, &plank);
    for (const ContactPoint& p : right.last.contacts) EXPECT_LT(p.normal.y, -0.9f);
}

// A car root with a rigidbody and no collider of its own; its parts carry the boxes.
struct CompoundCar {
    // The parts are parented to the root, so their positions are local to it and their colliders
    // belong to its rigidbody. Body covers y from -0.5 to 0.5 and Roof from 0.75 to 1.25, with the
    // same extent in x, so both reach an obstacle together.
    explicit CompoundCar(PhysicsScene& s, glm::vec3 pos) {
        GameObject& root = s.object("Car", pos);
        root.addComponent<ContactLog>(s.journal, "Car");
        rb = &root.addComponent<Rigidbody>();
        rb->setUseGravity(false);
        s.box("Body", {0, 0, 0}, {1, 1, 2}, false, &root.transform());
        s.box("Roof", {0, 1, 0}, {1, 0.5f, 1}, false, &root.transform());
    }
    Rigidbody* rb;
};

// One pair writes three lines: the gate, the part's own object and the object that holds the
// rigidbody. At 4 m/s from -4 both parts touch the gate at x = -1.5, after about 0.63 s, so 0.75 s
// catches both enters and no exit.
TEST(ContactEvents, ChildCollidersReachTheirRigidbodysObjectPerPair) {
    PhysicsScene s;
    s.box("Gate", {0, 0, 0}, {2, 4, 2}, true);
    CompoundCar car(s, {-4, 0, 0});
    car.rb->setVelocity({4, 0, 0});
    s.run(0.75f);
    // Each part makes its own pair; the gate is older, so it hears first.
    EXPECT_THAT(s.journal, ElementsAre("Gate enter Body", "Body enter Gate", "Car enter Gate",
                                       "Gate enter Roof", "Roof enter Gate", "Car enter Gate"));
    s.journal.clear();
    s.run(2.f);
    EXPECT_EQ(s.count("Car exit Gate"), 2);
    EXPECT_EQ(s.count("Gate exit Body"), 1);
    EXPECT_EQ(s.count("Gate exit Roof"), 1);
}

// A trigger that the car picks up while touching it: their pair ends as each side heard it
// begin, and the car is never told it left itself.
TEST(ContactEvents, ATriggerTakenUnderTheBodyItTouchesEndsThatPairOnly) {
    class PickedUp : public Component {
    public:
        Transform* carrier = nullptr;
        void onTriggerEnter(Collider&) override { transform().setParent(carrier); }
    };
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0});
    GameObject& item = s.box("Item", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    item.addComponent<PickedUp>().carrier = &car.transform();
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Car enter Item", "Item enter Car"));
    s.journal.clear();
    s.steps(2);
    EXPECT_THAT(s.journal, ElementsAre("Car exit Item", "Item exit Car"));
}

TEST(ContactEvents, CollisionNamesBothSidesFromAChildCollider) {
    PhysicsScene s;
    CompoundCar car(s, {-3, 0, 0});
    s.box("Wall", {0, 0, 0}, {1, 4, 4});
    car.rb->setVelocity({6, 0, 0});
    s.run(0.5f);
    EXPECT_EQ(s.count("Car hit Wall"), 2);  // body and roof both reach it
    EXPECT_EQ(s.count("Body hit Wall"), 1);
    EXPECT_EQ(s.count("Wall hit Body"), 1);
    auto& carLog = *car.rb->gameObject().getComponent<ContactLog>();
    // The root's collision names the static wall, while thisCollider is the part that touched.
    // Either Body or Roof may have hit last, so the check compares the parent and not the part
    // itself.
    EXPECT_EQ(carLog.last.gameObject, s.engine.find("Wall"));
    EXPECT_EQ(carLog.last.rigidbody, nullptr);
    EXPECT_EQ(carLog.last.thisCollider->transform().parent(), &car.rb->transform());
    auto& wall = *s.engine.find("Wall")->getComponent<ContactLog>();
    EXPECT_EQ(wall.last.rigidbody, car.rb);
    EXPECT_EQ(wall.last.gameObject->transform().parent(), &car.rb->transform());
    EXPECT_LT(car.rb->position().x, -0.9f);  // stopped by the wall, not through it
}

TEST(ContactEvents, ACollectorThatSwitchesTheOtherOffHearsItOnce) {
    // The car's two parts enter the coin in one step; the coin leaves with the first event.
    class Collector : public Component {
    public:
        int collected = 0;
        void onTriggerEnter(Collider& other) override {
            ++collected;
            // This runs in the middle of the step's events. The second part's enter belongs to the
            // same step, so it has to be dropped once the coin is off, or collected would be 2.
            other.gameObject().setActive(false);
        }
    };
    PhysicsScene s;
    s.box("Coin", {0, 0, 0}, {2, 4, 2}, true);
    CompoundCar car(s, {-4, 0, 0});
    auto& collector = car.rb->gameObject().addComponent<Collector>();
    car.rb->setVelocity({4, 0, 0});
    s.run(2.f);
    EXPECT_EQ(collector.collected, 1);
    EXPECT_EQ(s.count("Coin exit Body") + s.count("Coin exit Roof"), 0);
}

// The gate's components hear in the order they were added: the log from box(), the thrower, then
// Gate2. The Gate2 line shows that delivery goes on past the throw within one object, the Car line
// that it still reaches the other side.
TEST(ContactEvents, AThrowingReceiverIsLoggedAndTheOthersStillHear) {
    class Thrower : public Component {
    public:
        void onTriggerEnter(Collider&) override { throw std::runtime_error("receiver broke"); }
    };
    PhysicsScene s;
    ScopedLogCapture logs;
    GameObject& gate = s.box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    gate.addComponent<Thrower>();
    gate.addComponent<ContactLog>(s.journal, "Gate2");
    s.body("Car", {0, 0, 0});
    s.steps(1);
    EXPECT_TRUE(logs->contains("receiver broke"));
    EXPECT_THAT(s.journal, ElementsAre("Gate enter Car", "Gate2 enter Car", "Car enter Gate"));
}

TEST(ContactEvents, OnlyActiveAndEnabledComponentsHear) {
    PhysicsScene s;
    GameObject& gate = s.box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    // This disables the log alone. The gate's collider still works, so the car's half of the pair
    // arrives.
    gate.getComponent<ContactLog>()->setEnabled(false);
    s.body("Car", {0, 0, 0});
    s.steps(2);
    EXPECT_THAT(s.journal, ElementsAre("Car enter Gate"));
}

// Switching either side off removes it at once: no exit then, nothing while off, a fresh enter
// when it comes back.
class SwitchedOff : public ::testing::TestWithParam<const char*> {};

TEST_P(SwitchedOff, NoEventsWhileOffAndEnterAgainWhenOn) {
    PhysicsScene s;
    s.box("Gate", {0, 0, 0}, {3, 3, 3}, true);
    Rigidbody& car = s.body("Car", {0, 0, 0});
    s.run(0.2f);
    ASSERT_THAT(s.journal, ElementsAre("Gate enter Car", "Car enter Gate"));
    s.journal.clear();

    GameObject& off = *s.engine.findAllByName(GetParam(), true).front();
    off.setActive(false);
    EXPECT_EQ(s.world.colliderCount(), 1);
    s.run(0.5f);
    EXPECT_THAT(s.journal, IsEmpty());

    off.setActive(true);
    s.run(0.2f);
    EXPECT_THAT(s.journal, ElementsAre("Gate enter Car", "Car enter Gate"));
    s.journal.clear();
    // The pair has to be forgotten at the moment of switching off. Comparing the overlaps of one
    // step with those of the next would show no change here, and no enter would come.
    off.setActive(false);  // off and on again between two steps still leaves and comes back
    off.setActive(true);
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Gate enter Car", "Car enter Gate"));
    s.journal.clear();
    // A real separation does send exits to both sides, unlike switching off: the gate ends at x =
    // 1.5 and the car now begins at 9.5.
    car.setPosition({10, 0, 0});
    s.run(0.1f);
    EXPECT_THAT(s.journal, ElementsAre("Gate exit Car", "Car exit Gate"));
}

INSTANTIATE_TEST_SUITE_P(EitherSide, SwitchedOff, ::testing::Values("Gate", "Car"));

TEST(ContactEvents, AParentSwitchedOffTakesItsChildTriggersAlong) {
    PhysicsScene s;
    GameObject& pool = s.object("Pool", {0, 0, 0});
    s.box("Volume", {0, 0, 0}, {3, 3, 3}, true, &pool.transform());
    s.body("Car", {0, 0, 0});
    s.steps(2);
    s.journal.clear();
    pool.setActive(false);
    s.steps(5);
    EXPECT_THAT(s.journal, IsEmpty());
    pool.setActive(true);
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Volume enter Car", "Car enter Volume"));
}

// Gate and Other fill the same space, so the car touches both. Destroying one must end its pair
// alone: an enter during the quiet steps would mean that Other's pair had been started afresh.
TEST(ContactEvents, ADestroyedObjectLeavesTheWorldAtOnce) {
    PhysicsScene s;
    GameObject& gate = s.box("Gate", {0, 0, 0}, {3, 3, 3}, true);
    s.box("Other", {0, 0, 0}, {3, 3, 3}, true);
    s.body("Car", {0, 0, 0});
    s.steps(1);
    s.journal.clear();
    destroy(gate);
    s.steps(3);
    EXPECT_THAT(s.journal, IsEmpty());  // no exit for the destroyed gate, the other pair goes on
    EXPECT_EQ(s.world.colliderCount(), 2);
    s.engine.findAllByName("Car", false).front()->transform().setPosition({10, 0, 0});
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Other exit Car", "Car exit Other"));
}

// A side that leaves in its own callback: the contact under way still reaches the other side,
// and its later contacts of that step are dropped.
struct LeaveCase {
    const char* name;
    bool trigger;
    bool destroy;
};

class LeavesInItsCallback : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavesInItsCallback, TheOtherSideStillHearsAndTheRestIsDropped) {
    class Leaver : public Component {
    public:
        bool destroyIt = false;
        void leave() {
            if (destroyIt)
                destroy(gameObject());
            else
                gameObject().setActive(false);
        }
        void onTriggerEnter(Collider&) override { leave(); }
        void onCollisionEnter(const Collision&) override { leave(); }
    };
    const LeaveCase& c = GetParam();
    PhysicsScene s;
    // Made first, so it is side A of both its pairs and hears first.
    GameObject& mine = s.box("Mine", {0, 0, 0}, {3, 1, 1}, c.trigger);
    mine.addComponent<Rigidbody>().setUseGravity(false);
    mine.addComponent<Leaver>().destroyIt = c.destroy;
    s.body("Car", {-1.4f, 0, 0});
    s.body("Car2", {1.4f, 0, 0});
    s.steps(1);
    const char* verb = c.trigger ? " enter " : " hit ";
    EXPECT_THAT(s.journal, ElementsAre(std::string("Mine") + verb + "Car", std::string("Car") + verb + "Mine"));
    s.steps(2);
    EXPECT_EQ(s.engine.findAllByName("Mine", true).empty(), c.destroy);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavesInItsCallback,
                         ::testing::Values(LeaveCase{"TriggerSwitchedOff", true, false},
                                           LeaveCase{"TriggerDestroyed", true, true},
                                           LeaveCase{"SolidSwitchedOff", false, false},
                                           LeaveCase{"SolidDestroyed", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
    const char* name;
    int a, b;  // 0 static, 1 kinematic, 2 dynamic
    bool trigger;
    bool events;
};

class BodyKinds : public ::testing::TestWithParam<KindCase> {};

// Both boxes carry logs, so a line from either side counts as an event. Unit boxes with centres
// 0.8 apart overlap by 0.2 from the start. Kind 0 gets no rigidbody, which makes it static.
TEST_P(BodyKinds, EventsNeedARigidbodyAndSolidsADynamicSide) {
    const KindCase k = GetParam();
    PhysicsScene s;
    auto make = [&](const char* name, int kind, glm::vec3 pos, bool trigger) {
        GameObject& o = s.box(name, pos, {1, 1, 1}, trigger);
        if (kind > 0) {
            auto& rb = o.addComponent<Rigidbody>();
            rb.setUseGravity(false);
            rb.setIsKinematic(kind == 1);
        }
    };
    make("A", k.a, {0, 0, 0}, k.trigger);
    make("B", k.b, {0.8f, 0, 0}, false);
    s.steps(3);
    EXPECT_EQ(!s.journal.empty(), k.events) << ::testing::PrintToString(s.journal);
}

// Solid pairs make events where at least one side is dynamic. Trigger pairs need a rigidbody on
// either side, and a kinematic one will do: 0 with 1 makes events, 0 with 0 makes none.
INSTANTIATE_TEST_SUITE_P(
    Table, BodyKinds,
    ::testing::Values(KindCase{"DynamicOnStatic", 2, 0, false, true}, KindCase{"DynamicOnKinematic", 2, 1, false, true},
                      KindCase{"KinematicOnStatic", 1, 0, false, false},
                      KindCase{"KinematicOnKinematic", 1, 1, false, false},
                      KindCase{"StaticOnStatic", 0, 0, false, false},
                      KindCase{"StaticTriggerKinematic", 0, 1, true, true},
                      KindCase{"StaticTriggerStatic", 0, 0, true, false},
                      KindCase{"KinematicTriggerStatic", 1, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The car drops 0.1 onto the road and hits it once. A kinematic body on a static one makes no
// events by itself, yet the touching pair must be remembered through the freeze. If it were
// forgotten, three thaws could bring the count to 4.
TEST(ContactEvents, FreezingAndThawingARestingBodyReplaysNoContact) {
    PhysicsScene s;
    s.box("Road", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& car = s.body("Car", {0, 0.6f, 0}, {1, 1, 1}, true);
    s.run(1.f);
    ASSERT_EQ(s.count("Car hit Road"), 1);
    for (int i = 0; i < 3; ++i) {
        car.setIsKinematic(true);
        s.run(0.2f);
        car.setIsKinematic(false);
        s.run(0.2f);
    }
    EXPECT_EQ(s.count("Car hit Road"), 1);
}

// Nothing is moved between the two steps. The change of kind alone starts a collision, and the
// trigger pair ends without an exit line.
TEST(ContactEvents, TurningATriggerSolidIsANewContact) {
    PhysicsScene s;
    GameObject& gate = s.box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    s.body("Car", {0.9f, 0, 0});
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Gate enter Car", "Car enter Gate"));
    s.journal.clear();
    gate.getComponent<BoxCollider>()->setIsTrigger(false);
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Gate hit Car", "Car hit Gate"));
}

// A pile of bodies falling through triggers onto a floor, run twice from scratch: the same
// events in the same order and the same poses to the last bit.
TEST(ContactEvents, ARunIsAPureFunctionOfTheScene) {
    auto runOnce = [](std::vector<glm::vec3>& poses) {
        PhysicsScene s;
        s.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        s.box("Zone", {0, 2, 0}, {6, 1, 6}, true);
        std::vector<Rigidbody*> bodies;
        // The remainders shift the bodies sideways so they don't fall in one straight column: B5
        // starts at x = 0.7, y = 8.5, z = 0.3. Height steps of 1.1 keep the unit boxes apart at
        // first.
        for (int i = 0; i < 12; ++i)
            bodies.push_back(&s.body(fmt::format("B{}", i), {(i % 3) * 0.7f - 0.7f, 3.f + i * 1.1f, (i % 4) * 0.3f},
                                     {1, 1, 1}, true));
        s.run(3.f);
        for (Rigidbody* b : bodies) poses.push_back(b->position());
        return s.journal;
    };
    std::vector<glm::vec3> first, second;
    const Journal a = runOnce(first);
    const Journal b = runOnce(second);
    // Guards the comparison below, since two empty journals would be equal too.
    EXPECT_GT(a.size(), 40u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
}

TEST(ContactEvents, TheWorldMayGoBeforeTheEngine) {
    Journal j;
    Engine engine;
    engine.setPhysics(std::make_unique<PhysicsWorld>());
    GameObject& o = engine.createObject("Car");
    o.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>();
    engine.runFrame(0.02f);
    engine.setPhysics(nullptr);  // the world ends while its colliders live on
    EXPECT_EQ(engine.physics(), nullptr);
    engine.runFrame(0.02f);  // the components live on without a world
    // Removing the components must also work with no world to leave. Nothing is asserted after
    // this, so a crash or an escaping exception is what would fail the test.
    destroy(*engine.find("Car"));
    engine.runFrame(0.02f);
}

}  // namespace
}  // namespace rb::test
