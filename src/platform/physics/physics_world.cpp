#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/step_world.h"

namespace rb {
namespace {

// The world made last. The static lookups use it, and so does a collider that is enabled without a
// world.
PhysicsWorld* gCurrentWorld = nullptr;

// A solid pair counts as touching within this gap, so that a resting box does not flicker in and
// out of contact; a trigger needs a real overlap.
constexpr float kContactOffset = 0.01f;
// Bullet boxes keep their margin inside the box; thin boxes get a thinner margin.
constexpr float kBoxMargin = 0.04f;
// Floor for a half size, so that a flat or zero-scaled box still has a volume.
constexpr float kMinHalfExtent = 1e-3f;
// Relative poses that differ by less than this are the same (transform round trips).
constexpr float kPoseEpsilon = 1e-6f;

// Bullet allocates arrays whenever two bodies begin to overlap, and grows its solver and pair
// lists as a run gets busier. Its blocks are recycled by size class and carved from large chunks,
// so a warm run stays off the heap and a new high-water mark rarely reaches it either. Installed
// before main, so that no block from the default allocator is ever freed here; main thread only,
// like all engine state.
namespace pool {
// The header holds the block's size class; callers get the address just past it.
constexpr std::size_t kHeader = 16;  // keeps the 16-byte alignment of malloc
// Small classes step by 32 bytes up to 2 KiB; larger ones double up to 1 MiB; above that a block
// is a plain heap block (class 0).
constexpr std::size_t kGranule = 32;
// Class 0 is the plain heap, so the small classes in use are 1 to 63 and the last of them holds 63
// * 32 = 2016 bytes. A request of 2017 bytes takes the first large class.
constexpr std::size_t kSmallClasses = 64;
constexpr std::size_t kLargeClasses = 10;  // 4 KiB .. 2 MiB
constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;
constexpr std::size_t kChunkBytes = std::size_t(4) << 20;
// One linked list per class. The link sits in the first bytes of the free block itself, so the
// lists need no memory of their own.
void* freeLists[kClasses] = {};
unsigned char* chunk = nullptr;
std::size_t chunkLeft = 0;
// Counts calls to malloc, for chunks and plain blocks alike; bulletHeapBlocks() reports it.
std::uint64_t heapBlocks = 0;

// Rounds a size up to its class: 1 to 32 bytes give class 1, 33 gives class 2, and 5000 passes
// 4096 and lands in class 65 with 8192 bytes. A size above the last class returns 0.
std::size_t classOf(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= (kSmallClasses - 1) * kGranule) return (size + kGranule - 1) / kGranule;
    std::size_t cls = kSmallClasses, bytes = std::size_t(4096);
    while (bytes < size && cls + 1 < kClasses) {
        bytes <<= 1;
        ++cls;
    }
    return bytes >= size ? cls : 0;
}

// Block size of a class from 1 up, without the header: class 66 gives 4096 << 2 = 16384 bytes.
std::size_t bytesOf(std::size_t cls) {
    return cls < kSmallClasses ? cls * kGranule : std::size_t(4096) << (cls - kSmallClasses);
}

// Cuts the next piece off the current chunk, or off a fresh one when too little is left; the rest
// of the old chunk is then given up. Sizes passed in are the 16-byte header plus a multiple of 32,
// so each cut leaves the chunk pointer aligned to 16 bytes.
unsigned char* carve(std::size_t bytes) {
    if (chunkLeft < bytes) {
        const std::size_t size = std::max(kChunkBytes, bytes);
        ++heapBlocks;
        chunk = static_cast<unsigned char*>(std::malloc(size));
        if (!chunk) {
            chunkLeft = 0;
            return nullptr;
        }
        chunkLeft = size;
    }
    unsigned char* out = chunk;
    chunk += bytes;
    chunkLeft -= bytes;
    return out;
}

void* allocate(std::size_t size) {
    const std::size_t cls = classOf(size);
    if (cls != 0 && freeLists[cls]) {
        // A recycled block still has its header, because the link was written past it; only the
        // list head moves on.
        void* block = freeLists[cls];
        freeLists[cls] = *static_cast<void**>(block);
        return block;
    }
    unsigned char* raw;
    if (cls == 0) {
        ++heapBlocks;
        raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
    } else {
        raw = carve(kHeader + bytesOf(cls));
    }
    if (!raw) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = cls;
    return raw + kHeader;
}

void release(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    // The header alone tells where the block came from, as Bullet passes no size when it frees.
    const std::size_t cls = *reinterpret_cast<std::size_t*>(raw);
    if (cls == 0) {
        std::free(raw);
        return;
    }
    *static_cast<void**>(block) = freeLists[cls];
    // Blocks cut from a chunk go back to their class's list and not to the heap, so the pool stays
    // as large as its highest use.
    freeLists[cls] = block;
}

[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(&allocate, &release);
    return true;
}();
}  // namespace pool

// Orders pairs by the first serial, then the second: 7 and 12 give (7 << 32) + 12. The smaller
// serial has to come first for a pair to have one key.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

// With a thinnest half size of 0.5 the margin is the full 0.04 and the core 0.46; with 0.02 both
// are 0.01, so the core never shrinks to nothing.
void setHalfExtents(btBoxShape& shape, const glm::vec3& half) {
    const float margin = std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z}));
    // The margin goes first, because btBoxShape::setMargin() also rewrites the implicit dimensions
    // to keep the outer size.
    shape.setMargin(margin);
    shape.setImplicitShapeDimensions(bt::vec(half - glm::vec3(margin)));
}

bool samePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    const glm::vec3 dp = glm::abs(p0 - p1);
    if (dp.x > kPoseEpsilon || dp.y > kPoseEpsilon || dp.z > kPoseEpsilon) return false;
    // q and -q are the same rotation, hence the inner absolute value. For unit quaternions the dot
    // product is the cosine of half the angle between them, so about 0.0028 radians still pass as
    // equal.
    return std::abs(std::abs(glm::dot(q0, q1)) - 1.f) <= kPoseEpsilon;
}

// Goes by the role tag that the Collider constructor sets, which spares a dynamic_cast; other
// components give null.
Collider* asCollider(Component* c) {
    return c->physicsRole() == Component::PhysicsRole::Collider ? static_cast<Collider*>(c) : nullptr;
}

Rigidbody* asRigidbody(Component* c) {
    return c->physicsRole() == Component::PhysicsRole::Rigidbody ? static_cast<Rigidbody*>(c) : nullptr;
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// Broadphase: pairs need a rigidbody on at least one side, two different owners, and layers that
// meet. Compound children are filtered one by one in childShapesCollide.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    explicit Filter(PhysicsWorld& w) : world(&w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Rigidbody* r0 = world->ownerOf(o0);
        const Rigidbody* r1 = world->ownerOf(o1);
        if (r0 == r1) return false;  // both static, or parts of the same body
        // A body answers with the layers of all its solids combined, so one pair of layers that
        // meet lets the two through.
        return world->masksCollide(world->layerBitsOf(o0), world->layerBitsOf(o1));
    }
    PhysicsWorld* world;
};

struct PhysicsWorld::Bullet {
    explicit Bullet(PhysicsWorld& w)
        : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), filter(w) {
        world.setForceUpdateAllAabbs(false);  // static objects are updated when they move
        // Bullet solves the contacts of one island in the order of its manifold list, which
        // follows the history of when pairs were found and dropped. Sorted by the bodies that
        // touch instead, a step's result no longer depends on that history.
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Cars cover up to a metre a step against the tree's 5 cm leaf margin, so without this every
        // moving proxy is re-inserted and re-tested every step. Leaves stretched ahead along the
        // motion by two and a half half-sizes hold for several steps. Pairs may be found earlier,
        // never later; a pair joins its bodies' islands, so in a pile that can change the order
        // contacts are solved in, though none of the game's runs changed. Longer leaves re-insert
        // less but meet more neighbours: 2.5 costs least from 13 cars to 104 (3 is cheaper at 13
        // and dearer at 104).
        broadphase.setVelocityPrediction(2.5f);
        // The pair cache keeps this pointer, so the struct has to stay at one address for its
        // whole life.
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    // Declaration order matters: the world is built from pointers to the four members before it
    // and is destroyed ahead of them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    bt::StepWorld world;
    Filter filter;
};

// ---------------------------------------------------------------------------------------------
// Layers

LayerMask LayerMask::of(int layer) {
    // An index out of range gives the empty mask, which fromNames() and contains() rely on. Layer
    // 3 gives 8.
    if (layer < 0 || layer >= PhysicsWorld::kLayerCount) return {};
    return {std::uint32_t(1) << layer};
}

LayerMask LayerMask::fromNames(std::initializer_list<std::string_view> names) {
    LayerMask m;
    // An unknown name looks up as -1 and adds nothing to the mask.
    for (std::string_view n : names) m = m | of(PhysicsWorld::layerFromName(n));
    return m;
}

bool LayerMask::contains(int layer) const { return (value & of(layer).value) != 0; }

// The lowest set bit: 0b1100 gives 2.
int LayerMask::firstLayer() const { return value ? std::countr_zero(value) : -1; }

void PhysicsWorld::defineLayer(int index, std::string name) {
    // All checks run before the write, so a throw leaves the names as they were. Giving a layer
    // the name it already has is accepted.
    if (index < 0 || index >= kLayerCount) throw std::out_of_range(fmt::format("layer index {}", index));
    if (name.empty()) throw std::invalid_argument("a layer needs a name");
    for (int i = 0; i < kLayerCount; ++i)
        if (i != index && layerNames_[i] == name)
            throw std::invalid_argument(fmt::format("layer name \"{}\" is already layer {}", name, i));
    layerNames_[index] = std::move(name);
}

int PhysicsWorld::layerFromName(std::string_view name) {
    const PhysicsWorld* w = currentOrNull();
    if (!w) return name == "Default" ? 0 : -1;
    // Unnamed slots are skipped, so an empty name gives -1 instead of the first free layer.
    for (int i = 0; i < kLayerCount; ++i)
        if (!w->layerNames_[i].empty() && w->layerNames_[i] == name) return i;
    return -1;
}

std::string PhysicsWorld::nameOfLayer(int index) {
    if (index < 0 || index >= kLayerCount) return {};
    const PhysicsWorld* w = currentOrNull();
    if (!w) return index == 0 ? "Default" : "";
    return w->layerNames_[index];
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        throw std::out_of_range(fmt::format("layer pair {}, {}", a, b));
    // An unchanged setting must not set filterDirty_, which makes the next step take every object
    // out of Bullet and put it back.
    if (layersCollide(a, b) == collide) return;
    // Both rows are written to keep the matrix symmetric, since readers look at one row only.
    // Forbidding 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    const std::uint32_t bitA = std::uint32_t(1) << a, bitB = std::uint32_t(1) << b;
    if (collide) {
        layerMatrix_[a] |= bitB;
        layerMatrix_[b] |= bitA;
    } else {
        layerMatrix_[a] &= ~bitB;
        layerMatrix_[b] &= ~bitA;
    }
    filterDirty_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (layerMatrix_[a] >> b) & 1u;
}

LayerMask PhysicsWorld::collisionMaskOf(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return {layerMatrix_[layer]};
}

// Walks the set bits of a, lowest first, and tests each layer's row against b: 0b101 looks at rows
// 0 and 2. A mask of 0, as of a body without solids, meets nothing.
bool PhysicsWorld::masksCollide(std::uint32_t a, std::uint32_t b) const {
    while (a) {
        const int layer = std::countr_zero(a);
        if (layerMatrix_[layer] & b) return true;
        a &= a - 1;
    }
    return false;
}

// Bullet calls this for pairs of shapes inside compounds. It reads the layers as last synced, the
// same ones the broadphase filter uses, so a layer change counts for both from the same step.
bool PhysicsWorld::childShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1 || !c0->world_) return true;  // compound shapes themselves carry no collider
    return c0->world_->layersCollide(c0->syncedLayer_, c1->syncedLayer_);
}

// ---------------------------------------------------------------------------------------------
// The world

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>(*this)) {
    // Every layer meets every other until setLayerCollision() says otherwise.
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~std::uint32_t(0));
    layerNames_[0] = "Default";
    bt_->world.setGravity(bt::vec(gravity_));
    // Room for a busy road from the start, so that steps do not grow these as traffic builds up.
    colliders_.reserve(256);
    bodies_.reserve(128);
    bodyByObject_.reserve(128);
    pairs_.reserve(512);
    nextPairs_.reserve(512);
    touches_.reserve(512);
    contacts_.reserve(2048);
    flipped_.reserve(64);
    exits_.reserve(256);
    enters_.reserve(256);
    // These hooks are global to Bullet, not kept per world, so the callback finds its world
    // through the collider.
    gCompoundChildShapePairCallback = &PhysicsWorld::childShapesCollide;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::childShapesCollide;
    gCurrentWorld = this;
}

// Takes everything out of Bullet while bt_ still exists. Bodies go first, which empties their
// compounds of the colliders' shapes. Serial and world are reset so that a component can join
// another world later.
PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (an engine destroyed after it): leave them standalone.
    for (Rigidbody* rb : bodies_) {
        // Slots of components already gone are null until prepare() compacts the list.
        if (!rb) continue;
        if (rb->participating_) rb->transform().unwatch(true);
        // The dirty lists end with this world, so the flags that say an entry is on one must be
        // cleared too.
        rb->queued_ = rb->moved_ = false;
        removeBody(*rb);
        rb->solids_.clear();
        rb->triggers_.clear();
        while (rb->compound_->getNumChildShapes() > 0)
            rb->compound_->removeChildShapeByIndex(rb->compound_->getNumChildShapes() - 1);
        rb->participating_ = false;
        rb->world_ = nullptr;
        rb->serial_ = 0;
    }
    for (Collider* c : colliders_) {
        if (!c) continue;
        if (c->participating_) c->transform().unwatch(false);
        c->queued_ = c->moved_ = false;
        removeOwnObject(*c);
        c->participating_ = false;
        c->attached_ = nullptr;
        c->attachedValid_ = false;
        c->world_ = nullptr;
        c->serial_ = 0;
    }
    // A world made after this one stays current.
    if (gCurrentWorld == this) gCurrentWorld = nullptr;
}

std::uint64_t PhysicsWorld::bulletHeapBlocks() { return pool::heapBlocks; }

PhysicsWorld& PhysicsWorld::current() {
    if (!gCurrentWorld) throw std::logic_error("no physics world exists");
    return *gCurrentWorld;
}

PhysicsWorld* PhysicsWorld::currentOrNull() { return gCurrentWorld; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    gravity_ = g;
    bt_->world.setGravity(bt::vec(g));
    // Each Bullet body carries its own gravity, so changing the world's is not enough.
    for (Rigidbody* rb : bodies_)
        if (rb) rb->applyMassProps();
}

// The list also holds disabled colliders and empty slots, so its size is not the answer.
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                          [](const Collider* c) { return c && c->participating_; }));
}

int PhysicsWorld::rigidbodyCount() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(),
                                          [](const Rigidbody* rb) { return rb && rb->participating_; }));
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::colliderJoined(Collider& c) {
    // The serial is given once and kept through disabling and enabling, so a collider keeps its
    // place in the event order. Serial 0 means not listed.
    if (c.serial_ == 0) {
        c.serial_ = nextSerial_++;
        colliders_.push_back(&c);
    }
    if (c.participating_) return;
    c.participating_ = true;
    c.attachedValid_ = false;
    c.synced_ = false;
    c.transform().watch(*this, false);
    // Attaching waits for the next prepare(), so a body that joins later in the same frame is
    // still found.
    queue(c);
}

void PhysicsWorld::colliderLeft(Collider& c) {
    // What follows takes the collider out at once, but its serial, its slot in colliders_ and a
    // queued entry stay. syncCollider() passes over an entry that no longer takes part.
    if (!c.participating_) return;
    c.participating_ = false;
    c.transform().unwatch(false);
    purgePairs(c);
    detach(c);
}

// Reached from onDestroy() and from the destructor. The first call clears world_, so the second
// never gets here.
void PhysicsWorld::colliderGone(Collider& c) {
    colliderLeft(c);
    if (c.queued_) {
        // prepare() follows the pointers on this list without a null check, so the entry has to go
        // now.
        std::erase(dirtyColliders_, &c);
        c.queued_ = false;
    }
    if (c.serial_ != 0) {
        auto it = std::find(colliders_.begin(), colliders_.end(), &c);
        // Nulling the slot keeps the order and spares shifting the list for each collider;
        // prepare() removes the gaps.
        if (it != colliders_.end()) *it = nullptr;
        listsDirty_ = true;
    }
    c.serial_ = 0;
    c.world_ = nullptr;
}

void PhysicsWorld::rigidbodyJoined(Rigidbody& rb) {
    if (rb.serial_ == 0) {
        rb.serial_ = nextSerial_++;
        bodies_.push_back(&rb);
    }
    if (rb.participating_) return;
    rb.participating_ = true;
    // A dirty body is put into Bullet by rebuild() in the next step, and an unsynced one then
    // takes its pose from the transform.
    rb.dirty_ = true;
    rb.synced_ = false;
    rb.transform().watch(*this, true);
    rb.applyMassProps();  // gravity of this world
    const std::pair<const GameObject*, Rigidbody*> entry{&rb.gameObject(), &rb};
    // Sorted by object address, then by serial, so that findRigidbody() can use a binary search
    // and gets the body with the lowest serial when an object has several. std::less orders
    // unrelated pointers, which a plain < need not.
    bodyByObject_.insert(std::upper_bound(bodyByObject_.begin(), bodyByObject_.end(), entry,
                                          [](const auto& x, const auto& y) {
                                              return x.first != y.first ? std::less<>()(x.first, y.first)
                                                                        : x.second->serial_ < y.second->serial_;
                                          }),
                         entry);
    // Makes every attachment worth checking again; a collider compares its seenEpoch_ when it is
    // next synced.
    ++structureEpoch_;
    // The colliders below may now move with this body.
    queueBelow(rb.transform());
}

void PhysicsWorld::rigidbodyLeft(Rigidbody& rb) {
    if (!rb.participating_) return;
    rb.participating_ = false;
    rb.posesKept_ = false;
    rb.transform().unwatch(true);
    removeBody(rb);
    // Its colliders stay where they are and find their new owner (or none) at the next step.
    for (Collider* c : rb.triggers_) removeOwnObject(*c);
    for (Collider* c : rb.solids_) rb.compound_->removeChildShape(c->shape_.get());
    for (auto* list : {&rb.solids_, &rb.triggers_})
        for (Collider* c : *list) {
            c->attached_ = nullptr;
            c->attachedValid_ = false;
            queue(*c);
        }
    rb.solids_.clear();
    rb.triggers_.clear();
    rb.dirty_ = true;
    std::erase_if(bodyByObject_, [&](const auto& e) { return e.second == &rb; });
    ++structureEpoch_;
}

// Gives up the serial and the slot, which rigidbodyLeft() alone keeps for a later return.
void PhysicsWorld::rigidbodyGone(Rigidbody& rb) {
    rigidbodyLeft(rb);
    if (rb.queued_) {
        std::erase(dirtyBodies_, &rb);
        rb.queued_ = false;
    }
    if (rb.serial_ != 0) {
        auto it = std::find(bodies_.begin(), bodies_.end(), &rb);
        if (it != bodies_.end()) *it = nullptr;
        listsDirty_ = true;
    }
    rb.serial_ = 0;
    rb.world_ = nullptr;
}

Rigidbody* PhysicsWorld::findRigidbody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = bodyOnObject(&t->gameObject())) return rb;
    return nullptr;
}

Rigidbody* PhysicsWorld::bodyOnObject(const GameObject* obj) const {
    auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), obj,
                               [](const auto& e, const GameObject* o) { return std::less<>()(e.first, o); });
    return it != bodyByObject_.end() && it->first == obj ? it->second : nullptr;
}

const Rigidbody* PhysicsWorld::bodyOn(const GameObject& obj) const { return bodyOnObject(&obj); }

void PhysicsWorld::setKeepPoses(bool on) {
    keepPoses_ = on;
    if (!on)
        for (Rigidbody* rb : bodies_)
            if (rb) rb->posesKept_ = false;
}

void PhysicsWorld::keepPose(Rigidbody& rb, bool placed) {
    const Transform& t = rb.transform();
    const Pose now{glm::vec3(t.localToWorld()[3]), t.rotation()};
    rb.poseBefore_ = rb.posesKept_ && !placed ? rb.poseAfter_ : now;
    rb.poseAfter_ = now;
    rb.posesKept_ = true;
}

// Puts a static collider or a trigger into Bullet as an object of its own. A static one already
// has its pose from updateGeometry(); a trigger with a body gets the body's pose times its
// relative pose.
void PhysicsWorld::addOwnObject(Collider& c) {
    int flags = c.syncedTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= c.attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object_->setCollisionFlags(flags);
    if (c.attached_) {
        const Transform& t = c.attached_->transform();
        c.object_->setWorldTransform(bt::pose(t.position(), t.rotation()) * *c.relPose_);
    }
    if (!c.objectInWorld_) {
        // Group and mask do not decide anything here: with the overlap callback installed, Bullet
        // asks Filter instead.
        bt_->world.addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
        c.objectInWorld_ = true;
    }
    // Static objects are never stepped; what follows a body is always awake.
    c.object_->forceActivationState(c.attached_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::removeOwnObject(Collider& c) {
    if (!c.objectInWorld_) return;
    bt_->world.removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
}

// Expects a detached collider. The layer, trigger flag and epoch stored here are what
// syncCollider() later compares with to notice a change.
void PhysicsWorld::attach(Collider& c, Rigidbody* rb) {
    c.attached_ = rb;
    c.attachedValid_ = true;
    // Clamped, because the layer becomes a shift count and a row index.
    c.syncedLayer_ = std::clamp(c.gameObject().layer(), 0, kLayerCount - 1);
    c.syncedTrigger_ = c.isTrigger_;
    c.seenEpoch_ = structureEpoch_;
    // A solid with a body lives as a child of the body's compound; a static collider or a trigger
    // needs its own object, which is then kept for reuse.
    const bool ownObject = !rb || c.syncedTrigger_;
    if (ownObject && !c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setCollisionShape(c.shape_.get());
        c.object_->setUserPointer(&c);
        c.object_->setUserIndex(bt::kCollider);
    }
    // Has to run after the owner is set and before addOwnObject(), which uses the relative pose
    // worked out here.
    updateGeometry(c);
    if (!ownObject) {
        rb->solids_.push_back(&c);
        rb->dirty_ = true;
    } else {
        if (rb) rb->triggers_.push_back(&c);
        addOwnObject(c);
    }
}

void PhysicsWorld::detach(Collider& c) {
    // rigidbodyLeft() may have taken the collider out already; then there is nothing to undo.
    if (!c.attachedValid_) return;
    if (Rigidbody* rb = c.attached_) {
        if (std::find(rb->solids_.begin(), rb->solids_.end(), &c) != rb->solids_.end()) {
            eraseValue(rb->solids_, &c);
            rb->compound_->removeChildShape(c.shape_.get());
            // Bullet fills the gap with the last child, so child indices may not match solids_
            // again until rebuild() has run.
            rb->dirty_ = true;
        }
        eraseValue(rb->triggers_, &c);
    }
    removeOwnObject(c);
    c.attached_ = nullptr;
    c.attachedValid_ = false;
}

void PhysicsWorld::addBodyToBullet(Rigidbody& rb) {
    bt_->world.addRigidBody(rb.body_.get());
    // addRigidBody() overwrites a dynamic body's gravity with the world's, so the body's own
    // values are applied after it.
    rb.applyMassProps();
    rb.body_->forceActivationState(DISABLE_DEACTIVATION);
    rb.bodyInWorld_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.bodyInWorld_) return;
    bt_->world.removeRigidBody(rb.body_.get());
    rb.bodyInWorld_ = false;
}

// Refills the compound in serial order, so that child i is solids_[i]; colliderAt() and
// syncRigidbody() depend on this. Solids on layers 0 and 3 give layerBits_ 0b1001.
void PhysicsWorld::rebuild(Rigidbody& rb) {
    // Leaving Bullet first drops the pairs and contacts that were made with the old shape.
    removeBody(rb);
    btCompoundShape& compound = *rb.compound_;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    std::sort(rb.solids_.begin(), rb.solids_.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    rb.layerBits_ = 0;
    for (Collider* c : rb.solids_) {
        compound.addChildShape(bt::pose(c->relPos_, c->relRot_), c->shape_.get());
        rb.layerBits_ |= std::uint32_t(1) << c->syncedLayer_;
    }
    rb.body_->setCollisionShape(&compound);
    rb.applyFactors();
    addBodyToBullet(rb);
    rb.dirty_ = false;
    rb.childMoved_ = false;
}

// The filter is asked when a pair is found and not again while it lasts, so objects are taken out
// and put back to apply new layer rules. pairs_ is kept, so a contact that goes on does not begin
// a second time.
void PhysicsWorld::readdAll() {
    for (Collider* c : colliders_)
        if (c && c->objectInWorld_) {
            removeOwnObject(*c);
            addOwnObject(*c);
        }
    for (Rigidbody* rb : bodies_)
        if (rb && rb->bodyInWorld_) {
            removeBody(*rb);
            addBodyToBullet(*rb);
        }
}

// Forgets the collider's contacts without an exit event. If it comes back while touching, the
// contact begins anew.
void PhysicsWorld::purgePairs(const Collider& c) {
    std::erase_if(pairs_, [&](const TrackedPair& p) { return p.a == &c || p.b == &c; });
}

// A request on any object above counts as one on this component.
bool PhysicsWorld::pendingDestroy(const Component& c) {
    if (c.destroyRequested()) return true;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().destroyRequested()) return true;
    return false;
}

bool PhysicsWorld::isDynamic(const Collider& c) { return c.attached_ && !c.attached_->kinematic_; }

bool PhysicsWorld::live(const Collider* c) { return c && c->participating_ && !pendingDestroy(*c); }

Rigidbody* PhysicsWorld::ownerOf(const btCollisionObject* o) const {
    // The index has to be read first, as the pointer alone does not say which type it is. A static
    // collider gives null.
    switch (o->getUserIndex()) {
        case bt::kCollider: return static_cast<const Collider*>(o->getUserPointer())->attached_;
        case bt::kRigidbody: return static_cast<Rigidbody*>(o->getUserPointer());
        default: return nullptr;
    }
}

std::uint32_t PhysicsWorld::layerBitsOf(const btCollisionObject* o) const {
    switch (o->getUserIndex()) {
        case bt::kCollider:
            return std::uint32_t(1) << static_cast<const Collider*>(o->getUserPointer())->syncedLayer_;
        case bt::kRigidbody: return static_cast<const Rigidbody*>(o->getUserPointer())->layerBits_;
        default: return 0;
    }
}

Collider* PhysicsWorld::colliderAt(const btCollisionObject* o, int childIndex) const {
    switch (o->getUserIndex()) {
        case bt::kCollider: return static_cast<Collider*>(o->getUserPointer());
        case bt::kRigidbody: {
            const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
            // Bullet's index is the child's place in the compound. One outside the list, such as
            // -1, gives null, and collectTouches() skips the point.
            if (childIndex < 0 || childIndex >= static_cast<int>(rb->solids_.size())) return nullptr;
            return rb->solids_[static_cast<std::size_t>(childIndex)];
        }
        default: return nullptr;
    }
}

glm::vec3 PhysicsWorld::eventVelocity(const Collider& c) const {
    // For a dynamic body this is the velocity from before the contact was solved, set in
    // syncRigidbody(); for a kinematic one it is the speed of its motion, set in writeBack().
    return c.attached_ ? c.attached_->stepVelocity_ : glm::vec3(0.f);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::step(float dt) {
    // A nested step would refill the event and contact buffers that deliver() is still reading.
    if (delivering_) {
        Log::error("The physics world cannot step from inside a contact callback");
        return;
    }
    // Callbacks come last, once poses and pairs are settled, because they may change the world
    // again.
    prepare(dt);
    // Zero sub-steps makes Bullet take dt as one whole step instead of cutting it into fixed ones.
    bt_->world.stepSimulation(dt, 0);
    writeBack();
    collectTouches();
    diffPairs();
    deliver();
}

void PhysicsWorld::prepare(float dt) {
    if (listsDirty_) {
        std::erase(colliders_, nullptr);
        std::erase(bodies_, nullptr);
        listsDirty_ = false;
    }
    if (filterDirty_) {
        filterDirty_ = false;
        readdAll();
    }
    // Only what was queued can have changed; it is taken in the order things joined, as a scan
    // of every collider would meet them. A destroyed body leaves at once, not at the end of the
    // frame, and hands its colliders back before they are looked at.
    const auto bySerial = [](const auto* a, const auto* b) { return a->serial_ < b->serial_; };
    std::sort(dirtyBodies_.begin(), dirtyBodies_.end(), bySerial);
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* rb = dirtyBodies_[i];
        rb->queued_ = false;
        if (rb->participating_ && pendingDestroy(*rb)) rigidbodyLeft(*rb);
    }
    dirtyBodies_.clear();
    // Sorted only now, since bodies that just left have added their colliders to the list.
    std::sort(dirtyColliders_.begin(), dirtyColliders_.end(), bySerial);
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i];
        // Cleared before the sync, so that a later change can queue the collider again.
        c->queued_ = false;
        syncCollider(*c);
    }
    dirtyColliders_.clear();
    // Every body is synced in each step, queued or not, because drag and trigger poses need it. It
    // comes after the colliders, which may have marked their body dirty.
    for (Rigidbody* rb : bodies_)
        if (rb && rb->participating_) syncRigidbody(*rb, dt);
}

void PhysicsWorld::queue(Collider& c) {
    // The flag keeps a collider on the list once, however often it changes between steps.
    if (c.queued_) return;
    c.queued_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::queue(Rigidbody& rb) {
    if (rb.queued_) return;
    rb.queued_ = true;
    dirtyBodies_.push_back(&rb);
}

void PhysicsWorld::transformMoved(Transform& t) {
    // Only notes the move. Poses are read in the next prepare(), so many moves in a frame cost one
    // update.
    for (const auto& comp : t.gameObject().components()) {
        if (auto* c = asCollider(comp.get()); c && c->world_ == this && c->participating_) {
            c->moved_ = true;
            queue(*c);
        } else if (auto* rb = asRigidbody(comp.get()); rb && rb->world_ == this && rb->participating_) {
            rb->moved_ = true;
            queue(*rb);
        }
    }
}

void PhysicsWorld::queueBelow(Transform& t) {
    // Branches without a watched transform end here. Entries below are queued without moved_,
    // since syncCollider() finds the reason itself from the epoch or a pending destruction.
    if (!t.watchedHereOrBelow()) return;
    if (t.watched())
        for (const auto& comp : t.gameObject().components()) {
            if (auto* c = asCollider(comp.get()); c && c->world_ == this && c->participating_)
                queue(*c);
            else if (auto* rb = asRigidbody(comp.get()); rb && rb->world_ == this && rb->participating_)
                queue(*rb);
        }
    for (Transform* child : t.children()) queueBelow(*child);
}

// Queues the whole subtree, because pendingDestroy() also looks at the objects above a component.
void PhysicsWorld::destroyRequested(GameObject& obj) { queueBelow(obj.transform()); }

void PhysicsWorld::destroyRequested(Component& comp) {
    // Only the component itself is queued; a body's colliders follow when it leaves in prepare().
    if (auto* c = asCollider(&comp); c && c->world_ == this && c->participating_)
        queue(*c);
    else if (auto* rb = asRigidbody(&comp); rb && rb->world_ == this && rb->participating_)
        queue(*rb);
}

void PhysicsWorld::layerChanged(GameObject& obj) {
    // The new layer is not stored here: syncCollider() compares it with syncedLayer_ and attaches
    // the collider again.
    for (const auto& comp : obj.components())
        if (auto* c = asCollider(comp.get()); c && c->world_ == this && c->participating_) queue(*c);
}

void PhysicsWorld::updateGeometry(Collider& c) {
    Transform& t = c.transform();
    const glm::mat4& m = t.localToWorld();
    // Size (2, 1, 0) under scale (1, -3, 1) gives half sizes (1, 1.5, 0.001): mirroring does not
    // matter, and a flat side gets the floor.
    const glm::vec3 half = glm::max(glm::abs(c.localSize() * t.lossyScale()) * 0.5f, glm::vec3(kMinHalfExtent));
    const glm::vec3 centre = glm::vec3(m * glm::vec4(c.localCenter(), 1.f));
    const glm::quat rot = t.rotation();
    const bool resized = c.shapeDirty_ || half != c.halfExtents_;
    if (resized) {
        c.halfExtents_ = half;
        setHalfExtents(*c.shape_, half);
    }
    c.shapeDirty_ = false;
    if (Rigidbody* rb = c.attached_) {
        // This local name does not hide the namespace in bt::pose() below, as lookup before ::
        // passes over variables.
        const Transform& bt = rb->transform();
        const glm::quat inv = glm::conjugate(bt.rotation());
        // The world offset turned into the body's frame: a centre 1 along x from a body turned 90
        // degrees about z gives (0, -1, 0). Scale is already in the offset, so the body's pose
        // stays rigid.
        const glm::vec3 relPos = inv * (centre - glm::vec3(bt.localToWorld()[3]));
        const glm::quat relRot = glm::normalize(inv * rot);
        // Compared before the old pose is overwritten; rounding noise alone must not mark the
        // compound as changed.
        const bool moved = !samePose(relPos, relRot, c.relPos_, c.relRot_);
        c.relPos_ = relPos;
        c.relRot_ = relRot;
        *c.relPose_ = bt::pose(relPos, relRot);
        if (!c.syncedTrigger_ && c.attachedValid_) {
            // A new size needs the body rebuilt, while a mere move only updates child poses in
            // syncRigidbody().
            if (resized) rb->dirty_ = true;
            else if (moved) rb->childMoved_ = true;
        }
    } else if (c.object_) {
        c.object_->setWorldTransform(bt::pose(centre, rot));
        // With the update of all boxes switched off, Bullet does not notice that a static object
        // moved, so the broadphase is told here.
        if (c.objectInWorld_) bt_->world.updateSingleAabb(c.object_.get());
    }
    c.synced_ = true;
}

void PhysicsWorld::syncCollider(Collider& c) {
    if (!c.participating_) return;
    if (pendingDestroy(c)) {
        colliderLeft(c);
        return;
    }
    const int layer = std::clamp(c.gameObject().layer(), 0, kLayerCount - 1);
    const bool moved = !c.synced_ || c.moved_;
    c.moved_ = false;
    const bool restructure = !c.attachedValid_ || c.seenEpoch_ != structureEpoch_ || layer != c.syncedLayer_ ||
                             c.isTrigger_ != c.syncedTrigger_;
    if (restructure || moved) {
        // A move may be a new parent, so the owner is looked up again.
        Rigidbody* rb = findRigidbody(c);
        // A new epoch or a move may still find the same owner. Then only the stamp is renewed,
        // which spares the body a rebuild.
        if (!c.attachedValid_ || rb != c.attached_ || layer != c.syncedLayer_ || c.isTrigger_ != c.syncedTrigger_) {
            detach(c);
            attach(c, rb);
            // attach() has already updated the geometry.
            return;
        }
        c.seenEpoch_ = structureEpoch_;
    }
    if (moved || c.shapeDirty_) updateGeometry(c);
}

void PhysicsWorld::syncRigidbody(Rigidbody& rb, float dt) {
    btRigidBody& body = *rb.body_;
    if (rb.dirty_) {
        rebuild(rb);
    } else if (rb.childMoved_) {
        btCompoundShape& compound = *rb.compound_;
        for (std::size_t i = 0; i < rb.solids_.size(); ++i)
            compound.updateChildTransform(static_cast<int>(i), *rb.solids_[i]->relPose_, false);
        compound.recalculateLocalAabb();
        rb.childMoved_ = false;
    }
    if (!rb.synced_ || rb.moved_) {
        // Game code placed the object: a teleport, velocity kept.
        const Transform& t = rb.transform();
        const btTransform p = bt::pose(glm::vec3(t.localToWorld()[3]), t.rotation());
        body.setWorldTransform(p);
        body.setInterpolationWorldTransform(p);
        body.updateInertiaTensor();
        rb.moved_ = false;
        rb.synced_ = true;
        if (keepPoses_) keepPose(rb, true);
    }
    if (rb.moveToPosition_ || rb.moveToRotation_) {
        btTransform target = body.getWorldTransform();
        if (rb.moveToPosition_) target.setOrigin(bt::vec(rb.movePosition_));
        if (rb.moveToRotation_) target.setRotation(bt::quat(rb.moveRotation_));
        body.setWorldTransform(target);
        // A kinematic body keeps its last pose as the start of the motion, so it has a velocity.
        if (!rb.kinematic_) {
            body.setInterpolationWorldTransform(target);
            body.updateInertiaTensor();
        }
    }
    const btTransform& bodyPose = body.getWorldTransform();
    for (Collider* c : rb.triggers_) c->object_->setWorldTransform(bt::compose(bodyPose, *c->relPose_));
    if (!rb.kinematic_) {
        rb.applyDrag(dt);
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb || !rb->participating_ || !rb->bodyInWorld_) continue;
        btRigidBody& body = *rb->body_;
        Transform& t = rb->transform();
        // Our own write is no game move: neither the body nor the colliders it carries hear of it.
        const Transform::QuietMoves quiet(t);
        bool wrote = true;
        if (!rb->kinematic_) {
            const btTransform& p = body.getWorldTransform();
            t.setPositionAndRotation(bt::vec(p.getOrigin()), bt::quat(p.getRotation()));
            // The solver may leave a little speed on frozen axes or above the cap.
            rb->holdLimits();
        } else {
            if (rb->moveToPosition_) t.setPosition(rb->movePosition_);
            if (rb->moveToRotation_) t.setRotation(rb->moveRotation_);
            wrote = rb->moveToPosition_ || rb->moveToRotation_;
            rb->stepVelocity_ = bt::vec(body.getLinearVelocity());
        }
        rb->moveToPosition_ = rb->moveToRotation_ = false;
        if (keepPoses_) keepPose(*rb, false);
        if (!wrote) continue;
        // The pose just written is where the body is: a move that a body written earlier in this
        // pass made of it (its parent's, say) is no longer pending.
        rb->moved_ = false;
        for (Collider* c : rb->solids_) c->moved_ = false;
        for (Collider* c : rb->triggers_) c->moved_ = false;
    }
}

void PhysicsWorld::collectTouches() {
    // Each run in touches_ refers by index to an unbroken range of points in contacts_, so growing
    // either buffer does no harm.
    touches_.clear();
    contacts_.clear();
    btDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Comparing with this start makes every manifold open a run of its own, even when the one
        // before ended with the same pair.
        const std::size_t firstRun = touches_.size();
        for (int i = 0; i < points; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            Collider* c0 = colliderAt(o0, pt.m_index0);
            Collider* c1 = colliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->participating_ || !c1->participating_) continue;
            const bool trigger = c0->syncedTrigger_ || c1->syncedTrigger_;
            const float distance = pt.getDistance();
            // A gap of 0.005 counts as touching for a solid pair but not for a trigger, which
            // needs a negative distance.
            if (trigger ? distance >= 0.f : distance > kContactOffset) continue;
            // Bullet may report either body first. Ordering by serial gives a pair the same key in
            // every step, which diffPairs() needs to recognise it.
            const bool swap = c1->serial_ < c0->serial_;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const std::uint64_t key = pairKey(a->serial_, b->serial_);
            // Consecutive points of one pair form a run; runs of a pair are merged after sorting.
            if (touches_.size() == firstRun || touches_.back().key != key)
                touches_.push_back({key, static_cast<std::uint32_t>(touches_.size()), a, b, trigger,
                                    static_cast<std::uint32_t>(contacts_.size()), 0});
            TouchRun& run = touches_.back();
            // A trigger's run keeps a count of zero, as its callbacks are told only the other
            // collider.
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 n = bt::vec(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (bt::vec(pt.getPositionWorldOnA()) + bt::vec(pt.getPositionWorldOnB())) * 0.5f;
            // After a swap a is body 1, so the normal is turned; every stored contact then points
            // from b towards a.
            cp.normal = swap ? -n : n;
            cp.separation = distance;
            contacts_.push_back(cp);
            ++run.contactCount;
        }
    }
    // Sorting by key brings the runs of a pair together for diffPairs(). seq keeps them in the
    // order found, which std::sort does not promise for equal keys.
    std::sort(touches_.begin(), touches_.end(), [](const TouchRun& x, const TouchRun& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    });
}

// Takes the runs from first up to, but not including, last. They belong to one pair and share its
// colliders and trigger flag, so the first speaks for all.
void PhysicsWorld::beginPair(std::size_t first, std::size_t last) {
    const TouchRun& run = touches_[first];
    const bool dynamicSide = isDynamic(*run.a) || isDynamic(*run.b);
    // A contact that begins with no dynamic side (kinematic against static or kinematic) stays
    // silent for as long as it lasts, so freezing bodies by making them kinematic and thawing
    // them again does not replay the contacts they were resting in.
    const bool silent = !run.trigger && !dynamicSide;
    // Silent pairs are tracked too; otherwise the contact would look new in the next step.
    nextPairs_.push_back({run.key, run.a, run.b, run.trigger, silent});
    if (silent) return;
    Event e{run.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, run.a, run.b};
    if (!run.trigger) {
        if (last - first == 1) {
            e.contactsBegin = run.contactsBegin;
            e.contactCount = run.contactCount;
        } else {
            // The pair touched in several manifolds: gather its points in one range.
            e.contactsBegin = static_cast<std::uint32_t>(contacts_.size());
            for (std::size_t r = first; r < last; ++r)
                for (std::uint32_t k = 0; k < touches_[r].contactCount; ++k) {
                    // Copied before the push, because growing contacts_ would leave a reference
                    // into it dangling.
                    const ContactPoint cp = contacts_[touches_[r].contactsBegin + k];
                    contacts_.push_back(cp);
                }
            // With 10 points stored before and runs of 2 and 1, the range starts at 10 and the
            // count is 3.
            e.contactCount = static_cast<std::uint32_t>(contacts_.size()) - e.contactsBegin;
        }
        // Velocities are taken now, before a callback can change them.
        e.velocityA = eventVelocity(*run.a);
        e.velocityB = eventVelocity(*run.b);
    }
    enters_.push_back(e);
}

void PhysicsWorld::diffPairs() {
    nextPairs_.clear();
    exits_.clear();
    enters_.clear();
    // Walks two lists sorted by key side by side. Touches 3, 5, 5, 9 against known pairs 3, 7:
    // pair 3 goes on, 5 begins with both its runs, 7 has ended and 9 begins.
    std::size_t i = 0, j = 0;
    const std::size_t nt = touches_.size(), np = pairs_.size();
    while (i < nt || j < np) {
        if (j >= np || (i < nt && touches_[i].key < pairs_[j].key)) {
            std::size_t k = i + 1;
            while (k < nt && touches_[k].key == touches_[i].key) ++k;
            beginPair(i, k);
            i = k;
        } else if (i >= nt || pairs_[j].key < touches_[i].key) {
            const TrackedPair& p = pairs_[j++];
            // Only triggers have an exit event; a solid pair is simply dropped.
            if (p.trigger) exits_.push_back({EventKind::TriggerExit, p.a, p.b});
        } else {
            std::size_t k = i + 1;
            while (k < nt && touches_[k].key == touches_[i].key) ++k;
            // A pair that goes on keeps its old entry, silent flag included, and raises no event.
            if (touches_[i].trigger == pairs_[j].trigger)
                nextPairs_.push_back(pairs_[j]);
            else
                beginPair(i, k);  // turned from solid to trigger or back: a new contact
            i = k;
            ++j;
        }
    }
    // nextPairs_ was filled in key order, so pairs_ is sorted for the next step. Swapping keeps
    // the memory of both buffers.
    std::swap(pairs_, nextPairs_);
}

void PhysicsWorld::deliver() {
    delivering_ = true;
    for (const std::vector<Event>* list : {&exits_, &enters_})
        for (std::size_t k = 0; k < list->size(); ++k) {
            const Event e = (*list)[k];
            // Each side looks again: an earlier callback may have switched either collider off.
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!live(a) || !live(b)) continue;
            deliverSide(e, *a, *b, true);
            // The contact happened: a first side that left in its own callback (switched off,
            // or destroyed) still reaches the second one as `other`.
            a = e.a.get();
            b = e.b.get();
            if (!a || !live(b)) continue;
            deliverSide(e, *b, *a, false);
        }
    delivering_ = false;
}

void PhysicsWorld::deliverSide(const Event& e, Collider& self, Collider& other, bool sideA) {
    Collision collision;
    if (e.kind == EventKind::CollisionEnter) {
        collision.collider = &other;
        collision.rigidbody = other.attached_;
        collision.gameObject = &other.gameObject();
        collision.thisCollider = &self;
        collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        const ContactPoint* first = contacts_.data() + e.contactsBegin;
        if (sideA) {
            collision.contacts = {first, e.contactCount};
        } else {
            flipped_.assign(first, first + e.contactCount);
            for (ContactPoint& cp : flipped_) cp.normal = -cp.normal;
            collision.contacts = {flipped_.data(), flipped_.size()};
        }
    }
    Handle<GameObject> receivers[2] = {&self.gameObject(), nullptr};
    // A body never touches itself: a pair whose sides have come to ride one body (a trigger
    // moved under it) ends without telling that body it left itself.
    if (Rigidbody* rb = self.attached_; rb && &rb->gameObject() != &self.gameObject() && other.attached_ != rb)
        receivers[1] = &rb->gameObject();
    for (const Handle<GameObject>& h : receivers) {
        GameObject* obj = h.get();
        if (!obj) continue;
        const auto& components = obj->components();
        // Callbacks may add components; those wait for the next event.
        const std::size_t n = components.size();
        for (std::size_t i = 0; i < n && i < components.size(); ++i) {
            Component* comp = components[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            try {
                switch (e.kind) {
                    case EventKind::TriggerEnter: comp->onTriggerEnter(other); break;
                    case EventKind::TriggerExit: comp->onTriggerExit(other); break;
                    case EventKind::CollisionEnter: comp->onCollisionEnter(collision); break;
                }
            } catch (const std::exception& ex) {
                Log::error(ex.what());
            } catch (...) {
                Log::error(fmt::format("An unknown exception escaped a contact callback of '{}'", obj->name()));
            }
        }
    }
}

}  // namespace rb
