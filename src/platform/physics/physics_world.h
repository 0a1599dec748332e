#pragma once
// The physics world: Bullet holds the bodies, this class maps them to components. One world per
// engine, which owns it: create it before the objects whose colliders it should see and hand it
// over with engine.setPhysics(...). Colliders and rigidbodies find it through currentOrNull().
//
// Each fixed step: push what game code changed into Bullet (objects switched on, transforms moved,
// kinematic switches, layers), step Bullet once, write dynamic bodies back into their transforms,
// then diff this step's touching collider pairs against the last step's and deliver
// onTriggerEnter / onTriggerExit / onCollisionEnter.
//
// Events come once per collider pair and step, however many points Bullet finds. An event goes to
// the components of each collider's object and, when that collider belongs to a rigidbody on
// another object, to that object's components too, with the other collider as `other`. A pair
// needs a rigidbody on one side (kinematic counts); a solid pair makes events only if a dynamic
// body takes part when it begins. A collider switched off or destroyed leaves at once: its pairs
// end without exits, and events of the step not yet delivered for it are dropped.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/physics/collision.h"

class btCollisionObject;
class btCollisionShape;

namespace rb {

class Collider;
class Rigidbody;

// A set of layers, one bit per layer index.
struct LayerMask {
    std::uint32_t value = 0;

    static LayerMask of(int layer);
    // Layers of the current world by name; unknown names add nothing.
    static LayerMask fromNames(std::initializer_list<std::string_view> names);
    bool contains(int layer) const;
    int firstLayer() const;  // lowest layer in the mask, -1 when empty
    bool empty() const { return value == 0; }
    LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

class PhysicsWorld : public PhysicsSystem, private TransformWatcher {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& current();  // throws std::logic_error when none exists
    static PhysicsWorld* currentOrNull();

    void step(float dt) override;
    void destroyRequested(GameObject& obj) override;
    void destroyRequested(Component& c) override;
    void layerChanged(GameObject& obj) override;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);

    // Layers. Index 0 is "Default"; the others have no name until defined. Names belong to the
    // world, so the static lookups read the current world's table.
    void defineLayer(int index, std::string name);  // throws std::out_of_range / std::invalid_argument
    static int layerFromName(std::string_view name);  // -1 when no layer has that name
    static std::string nameOfLayer(int index);         // empty when unnamed or out of range
    // The collision matrix is symmetric and starts with every pair colliding.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    LayerMask collisionMaskOf(int layer) const;

    // Drawing between steps (a windowed run turns it on; headless it stays off and costs
    // nothing): each simulated body keeps its pose before and after the last fixed step, for
    // Rigidbody::stepPoses. A body that game code places (sets its transform or one above it,
    // switches it on) starts again from where it was put, so it is never drawn sliding there.
    void setKeepPoses(bool on);
    bool keepsPoses() const { return keepPoses_; }
    // The rigidbody on `obj` that takes part in the simulation, or null.
    const Rigidbody* bodyOn(const GameObject& obj) const;

    // Colliders and rigidbodies that currently take part in the simulation.
    int colliderCount() const;
    int rigidbodyCount() const;
    // How many blocks Bullet has taken from the heap since start; flat once a run is warm.
    static std::uint64_t bulletHeapBlocks();

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct Filter;
    struct TrackedPair {
        std::uint64_t key;
        Collider* a;  // lower serial
        Collider* b;
        bool trigger;
        bool silent;  // a contact that began with no dynamic side: no events for it
    };
    struct TouchRun {  // touching points of one collider pair found in one manifold
        std::uint64_t key;
        std::uint32_t seq;
        Collider* a;
        Collider* b;
        bool trigger;
        std::uint32_t contactsBegin, contactCount;
    };
    enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Handle<Collider> a, b;
        std::uint32_t contactsBegin = 0, contactCount = 0;
        glm::vec3 velocityA{0.f}, velocityB{0.f};
    };

    // What moved or changed: looked at before the next step, in the order the components
    // joined, instead of every collider every step.
    void transformMoved(Transform& t) override;
    void queue(Collider& c);
    void queue(Rigidbody& rb);
    void queueBelow(Transform& t);

    // Called by the components.
    void colliderJoined(Collider& c);
    void colliderLeft(Collider& c);
    void colliderGone(Collider& c);
    void rigidbodyJoined(Rigidbody& rb);
    void rigidbodyLeft(Rigidbody& rb);
    void rigidbodyGone(Rigidbody& rb);

    // One step, in order.
    void prepare(float dt);
    void syncCollider(Collider& c);
    void syncRigidbody(Rigidbody& rb, float dt);
    void updateGeometry(Collider& c);
    void beginPair(std::size_t first, std::size_t last);
    void writeBack();
    void keepPose(Rigidbody& rb, bool placed);
    void collectTouches();
    void diffPairs();
    void deliver();
    void deliverSide(const Event& e, Collider& self, Collider& other, bool sideA);

    // Membership plumbing.
    Rigidbody* findRigidbody(const Collider& c) const;
    Rigidbody* bodyOnObject(const GameObject* obj) const;
    void attach(Collider& c, Rigidbody* rb);
    void detach(Collider& c);
    void addOwnObject(Collider& c);
    void removeOwnObject(Collider& c);
    void rebuild(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void purgePairs(const Collider& c);
    void readdAll();
    std::uint32_t layerBitsOf(const btCollisionObject* o) const;
    Rigidbody* ownerOf(const btCollisionObject* o) const;
    Collider* colliderAt(const btCollisionObject* o, int childIndex) const;
    glm::vec3 eventVelocity(const Collider& c) const;
    static bool pendingDestroy(const Component& c);
    static bool isDynamic(const Collider& c);
    static bool live(const Collider* c);
    static bool childShapesCollide(const btCollisionShape* a, const btCollisionShape* b);
    bool masksCollide(std::uint32_t a, std::uint32_t b) const;
    void addBodyToBullet(Rigidbody& rb);

    std::unique_ptr<Bullet> bt_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    std::string layerNames_[kLayerCount];
    std::uint32_t layerMatrix_[kLayerCount];
    bool filterDirty_ = false;
    bool keepPoses_ = false;

    std::uint32_t nextSerial_ = 1;
    std::uint32_t structureEpoch_ = 1;
    std::vector<Collider*> colliders_;   // registration order; null where gone
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Rigidbody*> bodies_;     // registration order; null where gone
    bool listsDirty_ = false;
    // Rigidbodies taking part, by their object, for the walk up from a collider.
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyByObject_;

    std::vector<TrackedPair> pairs_, nextPairs_;  // sorted by key
    std::vector<TouchRun> touches_;
    std::vector<ContactPoint> contacts_;
    std::vector<ContactPoint> flipped_;
    std::vector<Event> exits_, enters_;  // delivered in that order
    bool delivering_ = false;
};

}  // namespace rb
