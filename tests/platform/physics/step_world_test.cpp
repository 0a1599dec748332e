// The world's narrowed step must leave every pose and velocity as Bullet's own step makes them in a
// world set up the same way, to the bit, in a scene that uses what the game uses: compound bodies
// with locked axes, a kinematic plough, a trigger riding on a body, damping, sleep, and bodies
// piling into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/step_world.h"

namespace rb {
namespace {

struct Scene {
    explicit Scene(bool narrowed) {
        world = narrowed ? std::unique_ptr<btDiscreteDynamicsWorld>(
                               new bt::StepWorld(&dispatcher, &broadphase, &solver, &config))
                         : std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        // As the game's world has them: sorted pairs, stretched leaves, statics left alone, and no
        // swept motion (which the narrowed world switches off itself).
        world->getDispatchInfo().m_deterministicOverlappingPairs = true;
        world->getDispatchInfo().m_useContinuous = false;
        world->setForceUpdateAllAabbs(false);
        broadphase.setVelocityPrediction(2.5f);
        world->setGravity(btVector3(0, -9.81f, 0));

        addStatic(btVector3(20, 1, 200), btVector3(0, -1, 0));  // the road
        addStatic(btVector3(0.2f, 1, 200), btVector3(-8, 1, 0));  // the rails
        addStatic(btVector3(0.2f, 1, 200), btVector3(8, 1, 0));

        // Cars: upright, on the road, turning about the vertical only, driving into each other.
        for (int i = 0; i < 6; ++i) {
            btRigidBody& car = addBody(btVector3(0.9f, 0.7f, 2.2f), 1200.f,
                                       btVector3(-5.f + 2.f * float(i), 0.75f, -20.f + 7.f * float(i)));
            car.setLinearFactor(btVector3(1, 0, 1));
            car.setAngularFactor(btVector3(0, 1, 0));
            car.setLinearVelocity(btVector3(i % 2 ? 1.5f : -1.5f, 0, i < 3 ? 14.f : -9.f));
        }
        // Crates dropped spinning onto the road and the cars, free on every axis; one with damping.
        for (int i = 0; i < 5; ++i) {
            btRigidBody& crate = addBody(btVector3(0.4f, 0.4f, 0.4f), 40.f,
                                         btVector3(-3.f + 1.3f * float(i), 3.f + float(i), -2.f + 1.1f * float(i)));
            crate.setAngularVelocity(btVector3(1.f + float(i), -2.f, 0.5f * float(i)));
            crate.setLinearVelocity(btVector3(0.3f * float(i), 0, 2.f));
        }
        bodies.back()->setDamping(0.3f, 0.2f);
        // Two boxes dropped on each other, out of everyone's way: they come to rest and fall asleep.
        for (int i = 0; i < 2; ++i)
            addBody(btVector3(0.5f, 0.5f, 0.5f), 10.f, btVector3(5.f, 0.6f + 1.2f * float(i), 30.f));

        // A kinematic plough, moved by hand every step, through the cars' lanes.
        plough = &addBody(btVector3(1.5f, 0.8f, 0.5f), 1.f, btVector3(-2, 0.8f, 40));
        plough->setCollisionFlags(plough->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        plough->setMassProps(0, btVector3(0, 0, 0));
        plough->setActivationState(DISABLE_DEACTIVATION);

        // A trigger box riding ahead of the first car, as the near-miss volumes do.
        trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(addShape(btVector3(1.2f, 0.7f, 3.f)));
        trigger->setCollisionFlags(trigger->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world->addCollisionObject(trigger.get());
        followCar();
    }
    ~Scene() {
        world->removeCollisionObject(trigger.get());
        for (auto& o : statics) world->removeCollisionObject(o.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    btCollisionShape* addShape(const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return shapes.back().get();
    }
    void addStatic(const btVector3& half, const btVector3& at) {
        statics.push_back(std::make_unique<btCollisionObject>());
        statics.back()->setCollisionShape(addShape(half));
        statics.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addCollisionObject(statics.back().get());
    }
    // Bodies are compounds of their boxes, as Rigidbody builds them.
    btRigidBody& addBody(const btVector3& half, float mass, const btVector3& at) {
        compounds.push_back(std::make_unique<btCompoundShape>());
        compounds.back()->addChildShape(btTransform::getIdentity(), addShape(half));
        btVector3 inertia;
        compounds.back()->calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, compounds.back().get(), inertia)));
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    void followCar() {
        const btTransform ahead(btQuaternion::getIdentity(), btVector3(0, 0, 3.f));
        trigger->setWorldTransform(bodies[0]->getWorldTransform() * ahead);
    }
    void step(int n) {
        btTransform t = plough->getWorldTransform();
        t.setOrigin(t.getOrigin() + btVector3(0.02f * float(n % 50 < 25 ? 1 : -1), 0, -0.12f));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), 0.01f * float(n)));
        plough->setWorldTransform(t);
        followCar();
        world->stepSimulation(0.02f, 0);
    }
    // Contact points in all, and those where two moving bodies touch (not one and the road).
    std::pair<int, int> contactPoints() {
        int all = 0, between = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            all += manifold.getNumContacts();
            if (!manifold.getBody0()->isStaticObject() && !manifold.getBody1()->isStaticObject())
                between += manifold.getNumContacts();
        }
        return {all, between};
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCollisionObject> trigger;
    btRigidBody* plough = nullptr;
};

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0;
}

bool sameBits(const btRigidBody& a, const btRigidBody& b) {
    const btTransform &p = a.getWorldTransform(), &q = b.getWorldTransform();
    for (int r = 0; r < 3; ++r)
        if (!sameBits(p.getBasis()[r], q.getBasis()[r])) return false;
    return sameBits(p.getOrigin(), q.getOrigin()) && sameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
           sameBits(a.getAngularVelocity(), b.getAngularVelocity()) &&
           a.getActivationState() == b.getActivationState();
}

TEST(StepWorld, StepsEveryBodyAsBulletsOwnStepToTheBit) {
    Scene full(false), narrowed(true);
    int bodiesTouching = 0, maxPoints = 0, sleeping = 0;
    for (int n = 0; n < 900; ++n) {
        full.step(n);
        narrowed.step(n);
        for (std::size_t i = 0; i < full.bodies.size(); ++i)
            ASSERT_TRUE(sameBits(*full.bodies[i], *narrowed.bodies[i])) << "body " << i << " after step " << n;
        const auto points = full.contactPoints();
        ASSERT_EQ(points, narrowed.contactPoints()) << "step " << n;
        bodiesTouching += points.second > 0;
        maxPoints = std::max(maxPoints, points.first);
        for (const auto& b : full.bodies) sleeping += b->getActivationState() == ISLAND_SLEEPING;
    }
    // The scene must really exercise the solver: bodies pushing on each other, not flying past.
    EXPECT_GT(bodiesTouching, 800);
    EXPECT_GT(maxPoints, 30);
    EXPECT_GT(sleeping, 0);
}

}  // namespace
}  // namespace rb
