#pragma once
// A rigid body. It takes the solid colliders of its own object and of its children that have no
// rigidbody of their own as one compound shape, with its object's origin as the centre of mass.
// After each fixed step a dynamic body's pose is written into its transform; a transform that game
// code sets between steps teleports the body (its velocity stays). A kinematic body goes where its
// transform or movePosition/moveRotation puts it and pushes dynamic bodies on the way.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/physics/pose.h"

class btCompoundShape;
class btRigidBody;

namespace rb {

class Collider;
class PhysicsWorld;

enum class ForceMode : std::uint8_t {
    Force,           // newtons, over the next step
    Acceleration,    // over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // at once, whatever the mass
};

// World axes along which a body may not move or about which it may not turn.
enum class Constraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool any(Constraints c) { return c != Constraints::None; }

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0.f ? 0.f : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0.f ? 0.f : d; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    Constraints constraints() const { return constraints_; }
    void setConstraints(Constraints c);

    // While kinematic the body keeps the velocity it had; it has it again when it turns dynamic.
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const glm::vec3& w);
    // Ignored while kinematic or out of the world, as a body that is not simulated feels nothing.
    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

    // The pose the body has, or will have after a pending move.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports, like setting the transform.
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    // Moves in the next step: a kinematic body travels there (and shoves what it meets); a dynamic
    // one is placed there.
    void movePosition(const glm::vec3& p);
    void moveRotation(const glm::quat& q);

    // Whether the physics world simulates this body right now.
    bool inWorld() const { return participating_; }

    // For drawing between steps, while the world keeps poses: the world pose before and after
    // the last fixed step. False when there are none to draw between: the world keeps none, the
    // body is out of it, or game code has placed it since (it is drawn where it was put).
    bool stepPoses(Pose& before, Pose& after) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;

    void applyMassProps();
    void applyFactors();
    // For the world's step, in one call each: a step of drag before it, and the solver's result
    // put back within the frozen axes and the spin cap after it. A dynamic body only.
    void applyDrag(float dt);
    void holdLimits();
    glm::vec3 linearFactor() const { return linearFactor_; }
    glm::vec3 angularFactor() const { return angularFactor_; }
    bool simulated() const;
    void leaveWorld();

    // What the world's passes over its bodies read every step (sync before it, write-back after
    // it), side by side right after the component's own fields: two lines of each body, not four.
    PhysicsWorld* world_ = nullptr;
    std::uint32_t serial_ = 0;
    bool participating_ = false;
    bool kinematic_ = false;
    bool bodyInWorld_ = false;
    bool dirty_ = true;  // compound, mass or flags need a rebuild
    // Bullet side, kept by the world; the shape is declared first so that it outlives the body.
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    bool childMoved_ = false;  // a solid collider moved relative to the body
    bool synced_ = false;
    bool moved_ = false;   // game code placed it since it was last synced
    bool queued_ = false;  // on the world's list of bodies to look at before the next step
    bool moveToPosition_ = false, moveToRotation_ = false;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.f;
    // 1 where the constraints leave an axis free, 0 where they freeze it: kept, as every velocity
    // write is masked by them.
    glm::vec3 linearFactor_{1.f}, angularFactor_{1.f};
    glm::vec3 stepVelocity_{0.f};  // as the step began (kinematic: its motion in the step)
    std::vector<Collider*> triggers_;  // triggers moving with the body
    std::vector<Collider*> solids_;    // compound children, in child order once built

    float mass_ = 1.f;
    bool useGravity_ = true;
    Constraints constraints_ = Constraints::None;
    glm::vec3 heldVelocity_{0.f}, heldAngularVelocity_{0.f};  // while kinematic
    glm::vec3 movePosition_{0.f};
    glm::quat moveRotation_{1.f, 0.f, 0.f, 0.f};
    std::uint32_t layerBits_ = 0;      // layers of the solid colliders
    bool posesKept_ = false;       // the two below hold this body's last step
    Pose poseBefore_, poseAfter_;
};

}  // namespace rb
