#include "platform/core/engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/log.h"

namespace rb {
namespace {

Engine* gCurrent = nullptr;

// Fixed steps compare accumulated doubles against 0.02; without slack a frame of exactly 0.02 s
// could run no step at all.
constexpr double kStepSlack = 1e-9;

template <class T>
T* resolveAs(ObjectId id) {
    return dynamic_cast<T*>(Object::resolve(id));
}

}  // namespace

namespace detail {
double scaledNow() { return Time::timePrecise(); }
double realNow() { return Time::unscaledTimePrecise(); }
std::int64_t frameNow() { return Time::frameCount(); }
}  // namespace detail

Engine::Engine() {
    gCurrent = this;
    activeScratch_.reserve(256);
    destroyScratchObjects_.reserve(256);
    Time::state() = Time::State{};
    active_ = std::make_unique<Scene>(*this, "Untitled", -1);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    Engine* previous = gCurrent;
    gCurrent = this;  // onDestroy handlers may still look things up
    destroyAll(*active_);
    destroyAll(*persistent_);
    destroyAll(*active_);  // what the persistent objects' handlers made on their way out
    for (auto& r : routines_)
        if (r->h) r->h.destroy();
    routines_.clear();
    invokes_.clear();
    tweens_.clear();
    active_.reset();
    persistent_.reset();
    physics_.reset();
    gCurrent = previous == this ? nullptr : previous;
}

PhysicsSystem* Engine::setPhysics(std::unique_ptr<PhysicsSystem> physics) {
    physics_ = std::move(physics);
    return physics_.get();
}

Engine& Engine::current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() { return gCurrent; }

template <class F>
void Engine::callSafely(Component& c, F&& f) {
    (void)c;
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(e.what());
    } catch (...) {
        Log::error("An unknown exception escaped a component of '" + c.name() + "'");
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::setBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

int Engine::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::sceneName(int index) const { return buildList_.at(static_cast<std::size_t>(index)).name; }

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return loadSceneAsync(index);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    load->name = buildList_[static_cast<std::size_t>(buildIndex)].name;
    load->progress = 0.9f;
    pendingLoads_.push_back({load, Time::frameCount()});
    return load;
}

void Engine::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount())
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    buildScene(buildIndex);
}

void Engine::applySceneLoad() {
    // One load per frame, and never in the frame that asked for it.
    if (pendingLoads_.empty() || pendingLoads_.front().requestFrame >= Time::frameCount()) return;
    PendingLoad next = pendingLoads_.front();
    pendingLoads_.erase(pendingLoads_.begin());
    buildScene(next.load->buildIndex);
    next.load->progress = 1.f;
    next.load->isDone = true;
}

void Engine::buildScene(int index) {
    destroyAll(*active_);
    active_ = std::make_unique<Scene>(*this, buildList_[static_cast<std::size_t>(index)].name, index);
    const SceneEntry& entry = buildList_[static_cast<std::size_t>(index)];
    {
        CreationBatch batch(*this);
        // A broken builder leaves a partial scene and a log line, not a dead game loop.
        try {
            if (entry.build) entry.build(*active_);
        } catch (const std::exception& e) {
            Log::error("Scene \"" + entry.name + "\" failed to build: " + e.what());
        }
    }
    Log::info("Scene \"" + active_->name() + "\" loaded");
}

void Engine::destroyAll(Scene& scene) {
    // Ids, not pointers: a handler may destroy or re-parent what is still on the list. Objects
    // that handlers create while the scene goes down go with it in a later round.
    std::vector<ObjectId> roots;
    for (int round = 0; round < 8 && !scene.objects_.empty(); ++round) {
        roots.clear();
        for (auto& o : scene.objects_)
            if (!o->transform().parent()) roots.push_back(o->id());
        for (ObjectId id : roots)
            if (auto* o = resolveAs<GameObject>(id); o && o->scene_ == &scene) destroyObjectNow(*o);
    }
    // Handlers that keep making objects lose their destroy steps, but the engine must not keep
    // pointers to what the scene frees.
    for (auto& o : scene.objects_)
        for (auto& c : o->components_) releaseComponent(*c);
}

void Engine::moveToScene(GameObject& root, Scene& to) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        if (o->scene_ == &to) continue;
        auto& from = o->scene_->objects_;
        auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == o; });
        if (it == from.end()) continue;
        to.objects_.push_back(std::move(*it));
        from.erase(it);
        o->scene_ = &to;
    }
}

void Engine::dontDestroyOnLoad(GameObject& obj) {
    GameObject& root = obj.transform().root().gameObject();
    if (&root.scene() == persistent_.get()) return;
    moveToScene(root, *persistent_);
}

void Engine::parentChanged(GameObject& obj) {
    // An object lives in its root's scene; otherwise a load would free a child of a kept object,
    // or keep a child of an object it destroys.
    if (Transform* parent = obj.transform().parent(); parent && parent->gameObject().scene_ != obj.scene_)
        moveToScene(obj, *parent->gameObject().scene_);
    activeChanged(obj);
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Engine::createObject(std::string name, Transform* parent) {
    return active_->createObject(std::move(name), parent);
}

GameObject& Engine::instantiate(const Template& t, Transform* parent) {
    GameObject* made;
    {
        CreationBatch batch(*this);
        made = &t(*active_, parent);
    }
    return *made;
}

void Engine::destroy(GameObject& obj, float delay) {
    if (delay > 0.f) {
        destroys_.push_back({obj.id(), Time::timePrecise() + delay, false});
        return;
    }
    if (obj.destroyRequested_) return;
    obj.destroyRequested_ = true;
    destroys_.push_back({obj.id(), -std::numeric_limits<double>::infinity(), false});
    if (physics_) physics_->destroyRequested(obj);  // its colliders leave before the next step
}

void Engine::destroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroys_.push_back({c.id(), -std::numeric_limits<double>::infinity(), true});
    if (physics_) physics_->destroyRequested(c);
}

void Engine::collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* ch : root.transform().children()) collectSubtree(ch->gameObject(), out);
}

void Engine::destroyObjectNow(GameObject& obj) {
    // The subtree goes on a list the engine keeps, so that a destroy during a run allocates
    // nothing. Handlers may destroy more (a scene load): this call's part starts where the list
    // stood and is read by index, as the list may grow meanwhile.
    const std::size_t base = destroyScratchObjects_.size();
    collectSubtree(obj, destroyScratchObjects_);
    const std::size_t end = destroyScratchObjects_.size();
    struct Trim {
        std::vector<GameObject*>& list;
        std::size_t base;
        ~Trim() { list.resize(base); }
    } trim{destroyScratchObjects_, base};
    auto subtree = [&](auto&& f) {
        for (std::size_t k = base; k < end; ++k) f(destroyScratchObjects_[k]);
    };
    subtree([](GameObject* o) { o->destroyRequested_ = true; });
    subtree([&](GameObject* o) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enableDelivered_) {
                c.enableDelivered_ = false;
                refreshDue(c);
                callSafely(c, [&] { c.onDisable(); });
            }
        }
    });
    subtree([&](GameObject* o) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            refreshDue(c);
            if (c.awoken_) callSafely(c, [&] { c.onDestroy(); });
        }
    });
    subtree([&](GameObject* o) {
        for (auto& c : o->components_) releaseComponent(*c);
        tweens_.killTarget(o->id());
    });
    // The scenes own their objects flat; drop the whole subtree from each owner in one sweep.
    subtree([](GameObject* o) {
        auto& list = o->scene_->objects_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == o; });
        if (it != list.end()) {
            std::unique_ptr<GameObject> dying = std::move(*it);
            list.erase(it);
            // Deleted at the end of this scope: children were already unlinked by their own
            // deletion or are unlinked by this object's transform.
        }
    });
}

void Engine::destroyComponentNow(Component& c) {
    if (!c.destroyed_) {
        if (c.enableDelivered_) {
            c.enableDelivered_ = false;
            refreshDue(c);
            callSafely(c, [&] { c.onDisable(); });
        }
        c.destroyed_ = true;
        refreshDue(c);
        if (c.awoken_) callSafely(c, [&] { c.onDestroy(); });
    }
    releaseComponent(c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        std::unique_ptr<Component> dying = std::move(*it);
        list.erase(it);
    }
}

void Engine::releaseComponent(Component& c) {
    cancelInvokes(c, {}, true);
    stopRoutinesOf(c);
    tweens_.killTarget(c.id());
    for (int k = 0; k < kStepListCount; ++k) {
        StepListData& list = stepLists_[k];
        const std::size_t slot = c.stepSlots_[k];
        if (slot < list.items.size() && list.items[slot] == &c) {
            list.items[slot] = nullptr;
            list.setDue(slot, false);
            stepListsDirty_ = true;
        }
    }
    if (c.engineIndex_ < components_.size() && components_[c.engineIndex_] == &c) {
        components_[c.engineIndex_] = nullptr;
        componentsDirty_ = true;
    }
}

void Engine::runDestroys() {
    // Handlers may ask for more destroys; those that are due go in the same sweep.
    // The split goes through a reused scratch list: a delayed destroy waits for many frames and
    // must not cost an allocation in each.
    for (int pass = 0; pass < 8 && !destroys_.empty(); ++pass) {
        const double now = Time::timePrecise();
        destroyScratch_.clear();
        std::size_t keep = 0;
        for (std::size_t i = 0; i < destroys_.size(); ++i) {
            if (destroys_[i].due > now)
                destroys_[keep++] = destroys_[i];
            else
                destroyScratch_.push_back(destroys_[i]);
        }
        destroys_.resize(keep);
        if (destroyScratch_.empty()) return;
        for (const PendingDestroy& d : destroyScratch_) {
            if (d.isComponent) {
                if (auto* c = resolveAs<Component>(d.target)) destroyComponentNow(*c);
            } else if (auto* o = resolveAs<GameObject>(d.target)) {
                destroyObjectNow(*o);
            }
        }
    }
}

GameObject* Engine::find(std::string_view name) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (o->activeInHierarchy_ && !o->destroyRequested_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::findAllByName(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if ((includeInactive || o->activeInHierarchy_) && !o->destroyRequested_ && o->name_ == name)
                out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

Engine::CreationBatch::CreationBatch(Engine& e) : e_(e) { ++e_.batchDepth_; }

Engine::CreationBatch::~CreationBatch() {
    if (--e_.batchDepth_ == 0) e_.flushBatch();
}

void Engine::flushBatch() {
    while (!batchQueue_.empty()) {
        // Handlers may make objects in batches of their own, which flush in a nested call: each
        // call takes a list of its own, and hands it back with its room for the next one.
        std::vector<ObjectId> queue = takeIdList();
        queue.swap(batchQueue_);
        for (ObjectId id : queue)
            if (auto* c = resolveAs<Component>(id)) deliverActivation(*c);
        giveIdList(std::move(queue));
    }
}

std::vector<ObjectId> Engine::takeIdList() {
    if (spareIdLists_.empty()) return {};
    std::vector<ObjectId> list = std::move(spareIdLists_.back());
    spareIdLists_.pop_back();
    return list;
}

void Engine::giveIdList(std::vector<ObjectId> list) {
    list.clear();
    spareIdLists_.push_back(std::move(list));
}

void Engine::componentAttached(Component& c) {
    c.engineIndex_ = components_.size();
    components_.push_back(&c);
    for (int k = 0; k < kStepListCount; ++k) {
        c.stepSlots_[k] = static_cast<std::uint32_t>(stepLists_[k].items.size());
        stepLists_[k].push(&c);
    }
    if (c.gameObject_->activeInHierarchy_) requestActivation(c);
}

void Engine::refreshDue(Component& c) {
    const bool due = frameStepsDue(&c);
    for (int k = 0; k < kStepListCount; ++k) {
        StepListData& list = stepLists_[k];
        const std::size_t slot = c.stepSlots_[k];
        if (slot < list.items.size() && list.items[slot] == &c) list.setDue(slot, due);
    }
}

void Engine::requestActivation(Component& c) {
    if (batchDepth_ > 0)
        batchQueue_.push_back(c.id());
    else
        deliverActivation(c);
}

void Engine::deliverActivation(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        callSafely(c, [&] { c.awake(); });
    }
    // awake may have switched the object off or disabled the component.
    if (!c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy_ && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        refreshDue(c);
        callSafely(c, [&] { c.onEnable(); });
    }
    if (c.enableDelivered_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.id());
    }
}

void Engine::deliverDeactivation(Component& c) {
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    refreshDue(c);
    callSafely(c, [&] { c.onDisable(); });
}

void Engine::activeChanged(GameObject& obj) {
    Transform* parent = obj.transform().parent();
    refreshActive(obj, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void Engine::refreshActive(GameObject& obj, bool parentActive) {
    const bool now = parentActive && obj.activeSelf_;
    if (now == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = now;
    // Handlers may add components or children; walk what was there when the change began.
    const std::size_t count = obj.components_.size();
    for (std::size_t i = 0; i < count && i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (now) {
            requestActivation(c);
        } else {
            deliverDeactivation(c);
            stopRoutinesOf(c);
        }
    }
    // The children as they were, copied onto one stack that the nested calls share: a copy per
    // call would allocate on every switch.
    const std::size_t base = activeScratch_.size();
    const auto& children = obj.transform().children();
    activeScratch_.insert(activeScratch_.end(), children.begin(), children.end());
    const std::size_t end = activeScratch_.size();
    for (std::size_t i = base; i < end; ++i) refreshActive(activeScratch_[i]->gameObject(), obj.activeInHierarchy_);
    activeScratch_.resize(base);
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.destroyed_) return;
    if (c.enabled_)
        requestActivation(c);
    else
        deliverDeactivation(c);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::addHook(FramePhase phase, std::function<void()> fn) {
    hooks_[static_cast<int>(phase)].push_back(std::move(fn));
}

void Engine::runHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]();  // a hook may add hooks
}

void Engine::runFrame(float realDt) {
    auto& t = Time::state();
    const float dt = std::clamp(std::isfinite(realDt) ? realDt : 0.f, 0.f, maxDeltaTime);
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;

    runHooks(FramePhase::PlatformEvents);
    applySceneLoad();
    runStarts();
    fixedSteps(t.deltaTime);
    runUpdates();
    runInvokes();
    runRoutines(false);
    runLateUpdates();
    tweens_.advance(t.deltaTime, dt);
    runHooks(FramePhase::Render);
    runRoutines(true);
    runDestroys();
    runHooks(FramePhase::FrameEnd);
    compactComponents();
}

void Engine::runStarts() {
    // A start step may show objects whose components then start in this same frame.
    while (!startQueue_.empty()) {
        std::vector<ObjectId> queue = takeIdList();
        queue.swap(startQueue_);
        for (ObjectId id : queue) {
            auto* c = resolveAs<Component>(id);
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            refreshDue(*c);
            callSafely(*c, [&] { c->start(); });
        }
        giveIdList(std::move(queue));
    }
}

void Engine::fixedSteps(float scaledDt) {
    const double step = Time::fixedDeltaTime();
    fixedAccumulator_ += scaledDt;
    int steps = 0;
    auto& t = Time::state();
    while (fixedAccumulator_ + kStepSlack >= step && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        t.inFixedStep = true;
        runStepList(kFixedUpdateList, Component::kIdleFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        if (physics_) physics_->step(static_cast<float>(step));
        t.inFixedStep = false;
    }
    // A slow frame drops the time it could not simulate instead of spiralling.
    if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

float Engine::stepFraction() const {
    return static_cast<float>(std::clamp(fixedAccumulator_ / Time::fixedDeltaTime(), 0.0, 1.0));
}

// enableDelivered_ is "enabled and active in the hierarchy, and told so"; reading it instead of
// the object's flag keeps the frame loops off the game objects' memory (most of a frame's cost
// with idle components was that cache miss).
bool Engine::frameStepsDue(const Component* c) { return c && c->started_ && c->enableDelivered_ && !c->destroyed_; }

template <class Call>
void Engine::runStepList(StepList which, std::uint8_t idleBit, Call&& call) {
    StepListData& list = stepLists_[which];
    // Components made during the loop wait for the next frame; the lists may grow meanwhile, so
    // they are read by index every time.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The word is read afresh each time: a call may switch later entries on or off.
        const std::uint64_t word = list.due[i >> 6] >> (i & 63);
        if (word == 0) {
            i = (list.nextBusy((i >> 6) + 1) << 6) - 1;  // on to the next word with an entry due
            continue;
        }
        i += static_cast<std::size_t>(std::countr_zero(word));
        if (i >= n) break;
        Component* c = list.items[i];
        if (c->idleSteps_ & idleBit) {
            list.items[i] = nullptr;
            list.setDue(i, false);
            stepListsDirty_ = true;
            continue;
        }
        callSafely(*c, [&] { call(*c); });
    }
}

void Engine::runUpdates() {
    runStepList(kUpdateList, Component::kIdleUpdate, [](Component& c) { c.update(); });
}

void Engine::runLateUpdates() {
    runStepList(kLateUpdateList, Component::kIdleLateUpdate, [](Component& c) { c.lateUpdate(); });
}

void Engine::compactComponents() {
    if (stepListsDirty_) {
        stepListsDirty_ = false;
        for (int k = 0; k < kStepListCount; ++k) {
            StepListData& list = stepLists_[k];
            std::size_t out = 0;
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                Component* c = list.items[i];
                if (!c) continue;
                c->stepSlots_[k] = static_cast<std::uint32_t>(out);
                list.items[out] = c;
                list.setDue(out++, list.isDue(i));  // out <= i: no bit is read after it is written
            }
            list.items.resize(out);
            list.due.resize((out + 63) / 64);
            if (out & 63) list.due.back() &= (std::uint64_t(1) << (out & 63)) - 1;
            list.busy.assign((list.due.size() + 63) / 64, 0);
            for (std::size_t w = 0; w < list.due.size(); ++w) list.markBusy(w);
        }
    }
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        c->engineIndex_ = out;
        components_[out++] = c;
    }
    components_.resize(out);
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::scheduleInvoke(Component& c, std::string_view method, float delay, float rate) {
    const double due = Time::timePrecise() + std::max(0.f, delay);
    invokes_.push_back({c.id(), invokeName(method), due, rate, ++invokeSeq_});
    nextInvokeDue_ = std::min(nextInvokeDue_, due);
}

std::uint32_t Engine::invokeName(std::string_view method) {
    if (const std::uint32_t known = findInvokeName(method); known != kNoName) return known;
    invokeNames_.emplace_back(method);
    return static_cast<std::uint32_t>(invokeNames_.size() - 1);
}

std::uint32_t Engine::findInvokeName(std::string_view method) const {
    for (std::size_t i = 0; i < invokeNames_.size(); ++i)
        if (invokeNames_[i] == method) return static_cast<std::uint32_t>(i);
    return kNoName;
}

void Engine::cancelInvokes(const Component& c, std::string_view method, bool all) {
    const std::uint32_t name = all ? kNoName : findInvokeName(method);
    if (!all && name == kNoName) return;  // never scheduled under that name
    for (auto& inv : invokes_)
        if (inv.target == c.id() && (all || inv.name == name)) inv.cancelled = true;
}

bool Engine::hasInvoke(const Component& c, std::string_view method, bool any) const {
    const std::uint32_t name = any ? kNoName : findInvokeName(method);
    if (!any && name == kNoName) return false;
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& inv) {
        return !inv.cancelled && inv.target == c.id() && (any || inv.name == name);
    });
}

void Engine::runInvokes() {
    const double now = Time::timePrecise();
    if (invokes_.empty() || now < nextInvokeDue_) return;
    // Calls scheduled while this pass runs wait for the next pass, even with a delay of 0.
    const std::uint64_t lastSeq = invokeSeq_;
    dueScratch_.clear();
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        const Invoke& inv = invokes_[i];
        if (!inv.cancelled && inv.seq <= lastSeq && inv.due <= now) dueScratch_.push_back(i);
    }
    // Ties go by scheduling order. std::sort with the index as tie-break: stable_sort would ask
    // for a temporary buffer every frame.
    std::sort(dueScratch_.begin(), dueScratch_.end(), [&](std::size_t a, std::size_t b) {
        const double da = invokes_[a].due, db = invokes_[b].due;
        return da < db || (da == db && a < b);
    });
    for (std::size_t idx : dueScratch_) {
        // Calls may append to invokes_, so re-read by index each time.
        if (invokes_[idx].cancelled) continue;
        auto* c = resolveAs<Component>(invokes_[idx].target);
        if (!c || c->destroyed_) {
            invokes_[idx].cancelled = true;
            continue;
        }
        if (invokes_[idx].rate < 0)
            invokes_[idx].cancelled = true;
        else
            invokes_[idx].due += invokes_[idx].rate;
        // Names never move in their deque, so calls that schedule more leave this one valid.
        const std::string_view method = invokeNames_[invokes_[idx].name];
        if (!c->hasMethod(method)) {
            Log::error("Trying to invoke method " + c->name() + "." + std::string(method) + " couldn't be called.");
            continue;
        }
        callSafely(*c, [&] { c->callMethod(method); });
    }
    std::erase_if(invokes_, [](const Invoke& inv) { return inv.cancelled; });
    nextInvokeDue_ = std::numeric_limits<double>::infinity();
    for (const Invoke& inv : invokes_) nextInvokeDue_ = std::min(nextInvokeDue_, inv.due);
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::startRoutine(Component& owner, Routine r) {
    if (!r.valid()) return {};
    if (!owner.gameObject_->activeInHierarchy_ || owner.destroyed_) {
        Log::error("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive!");
        return {};
    }
    auto entry = newRoutineEntry();
    entry->id = ++routineSeq_;
    entry->owner = owner.id();
    entry->h = r.release();
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    resume(e);  // runs up to its first wait, as a call would
    return {e->id};
}

Engine::RoutineEntry* Engine::findRoutine(std::uint64_t id) {
    for (auto& r : routines_)
        if (r->id == id) return r.get();
    return nullptr;
}

void Engine::killRoutine(RoutineEntry& e) {
    if (e.dead) return;
    e.dead = true;
    // A routine's children die with it.
    for (auto& r : routines_)
        if (r->parentId == e.id) killRoutine(*r);
}

void Engine::stopRoutine(RoutineHandle h) {
    if (!h) return;
    if (RoutineEntry* e = findRoutine(h.id)) killRoutine(*e);
}

void Engine::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == owner.id()) killRoutine(*r);
}

bool Engine::isRoutineRunning(RoutineHandle h) const {
    if (!h) return false;
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) { return r->id == h.id && !r->dead; });
}

std::size_t Engine::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->dead; }));
}

void Engine::resume(RoutineEntry* e) {
    for (;;) {
        if (e->dead) return;
        e->running = true;
        e->h.resume();
        e->running = false;
        auto& promise = e->h.promise();
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& ex) {
                Log::error(ex.what());
            } catch (...) {
                Log::error("An unknown exception ended a routine");
            }
            killRoutine(*e);
            return;
        }
        if (e->h.done()) {
            e->dead = true;
            return;
        }
        // Stopped or switched off while it ran: the routine it now awaits must not start.
        if (e->dead) return;
        if (promise.wait.kind != RoutineWait::Kind::Child || !promise.wait.child) return;
        // Start the awaited child now; when it ends at once the parent goes straight on.
        auto child = newRoutineEntry();
        child->id = ++routineSeq_;
        child->owner = e->owner;
        child->parentId = e->id;
        child->h = promise.wait.child->release();
        promise.wait.child.reset();
        promise.wait.childId = child->id;
        promise.wait.frame = Time::frameCount();
        RoutineEntry* c = child.get();
        const std::uint64_t parentId = e->id;
        routines_.push_back(std::move(child));
        resume(c);
        e = findRoutine(parentId);  // routines_ may have grown; entries themselves do not move
        if (!e || !c->dead || e->dead) return;
        if (RoutineEntry* again = findRoutine(promise.wait.childId); again && !again->dead) return;
    }
}

void Engine::resumeAndNotify(RoutineEntry* e) {
    resume(e);
    // A parent waiting on a routine that has just ended goes on in the same pass, as the call it
    // stands for would have returned.
    while (e->dead && e->parentId != 0) {
        RoutineEntry* parent = findRoutine(e->parentId);
        if (!parent || parent->dead || parent->running) return;
        const RoutineWait& w = parent->h.promise().wait;
        if (w.kind != RoutineWait::Kind::Child || w.childId != e->id) return;
        resume(parent);
        e = parent;
    }
}

bool Engine::routineDue(const RoutineEntry& e, bool endOfFramePass) const {
    const RoutineWait& w = e.h.promise().wait;
    if (w.kind == RoutineWait::Kind::EndOfFrame) return endOfFramePass;
    if (endOfFramePass || Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::Scaled: return Time::timePrecise() + kStepSlack >= w.due;
        case RoutineWait::Kind::Real: return Time::unscaledTimePrecise() + kStepSlack >= w.due;
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::Until: return w.predicate && w.predicate();
        case RoutineWait::Kind::Operation: return !w.operation || w.operation->isDone();
        case RoutineWait::Kind::Child: {
            for (auto& r : routines_)
                if (r->id == w.childId) return r->dead;
            return true;
        }
        default: return true;
    }
}

void Engine::runRoutines(bool endOfFramePass) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead || e->running) continue;
        bool due = false;
        try {
            due = routineDue(*e, endOfFramePass);
        } catch (const std::exception& ex) {
            Log::error(ex.what());
            killRoutine(*e);
            continue;
        }
        if (due) resumeAndNotify(e);
    }
    // Parents waiting on a child that just ended must still see it this pass; sweep afterwards.
    bool anyDead = false;
    for (auto& r : routines_) anyDead |= r->dead && !r->running;
    if (!anyDead) return;
    // Ended entries are kept for the next routines, so that starting one allocates nothing.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        std::unique_ptr<RoutineEntry>& r = routines_[i];
        if (r->dead && !r->running) {
            r->h.destroy();
            r->h = {};
            spareRoutines_.push_back(std::move(r));
        } else {
            if (keep != i) routines_[keep] = std::move(r);
            ++keep;
        }
    }
    routines_.resize(keep);
}

std::unique_ptr<Engine::RoutineEntry> Engine::newRoutineEntry() {
    if (spareRoutines_.empty()) return std::make_unique<RoutineEntry>();
    std::unique_ptr<RoutineEntry> e = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    *e = RoutineEntry{};
    return e;
}

}  // namespace rb
