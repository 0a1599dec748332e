#pragma once
// Bullet's dynamics world with the passes this game never needs narrowed away; private to the
// physics layer.
#include <btBulletDynamicsCommon.h>

namespace rb::bt {

// Swept motion is off: nothing in the game gives a body a swept-motion threshold, and Bullet
// would widen every moving box over the pose it predicts for the end of the step. That is a choice
// of the world, as the stretched broadphase leaves are: a pair found a step later or earlier can
// change which bodies share an island, and so the order a pile's contacts are solved in. The
// game's runs come out the same without the widening (bench/same_runs.sh checks that).
//
// Given that, four passes of Bullet's step do work that this world never needs. They are narrowed
// to what it does need, and what the step computes stays the same to the bit.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // The passes below rely on it: without a predicted pose, the widened boxes would be wrong.
        getDispatchInfo().m_useContinuous = false;
    }

protected:
    // Drag is ours (Rigidbody keeps Bullet's damping at 0), and Bullet's damping with factors of 0
    // multiplies the velocities by powf(1, dt) = 1. The predicted pose is not made: nothing reads
    // it before the integration overwrites it with the pose it works out from the solved velocities.
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            if (body->getLinearDamping() != 0.f || body->getAngularDamping() != 0.f) body->applyDamping(dt);
        }
    }
    // Only a body can be kinematic, and Rigidbody never marks its body static, so every one is in
    // the moving list: Bullet's own pass walks every collision object, the static ones included.
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(dt);
        }
    }
    // Bodies are made without a motion state, so there is none to hand the new poses to: the
    // write-back reads them from the bodies.
    void synchronizeMotionStates() override {}
    // Without swept motion Bullet's pass makes no contact, so there are none to release either;
    // it would predict every body's pose to throw it away. The hit fractions it resets are reset
    // again by the integration, and nothing reads them in between.
    void createPredictiveContacts(btScalar) override {}
};

}  // namespace rb::bt
