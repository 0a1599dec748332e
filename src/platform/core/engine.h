#pragma once
// The engine: scenes and their objects, the component lifecycle, the frame order, delayed calls,
// routines and tweens. One engine is current at a time; game code reaches it through the static
// helpers of GameObject, Time and SceneManager-style calls below.
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace rb {

using SceneBuilder = std::function<void(Scene&)>;
// A template: one call makes one copy under `parent` and returns its root.
using Template = std::function<GameObject&(Scene&, Transform* parent)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

// Progress of an asynchronous scene load.
struct SceneLoad {
    int buildIndex = -1;
    std::string name;
    bool isDone = false;
    float progress = 0.f;
};

// Hooks run in the order they were added. FrameEnd comes after the frame's destroys: the platform
// commits the store there first, then the app's watchers look at the finished frame.
enum class FramePhase { PlatformEvents, Render, FrameEnd };

// Physics plugs in here; the engine calls it once per fixed step after the components' physics
// steps. It steps its world and delivers that step's events.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void step(float dt) = 0;
    // What the system must look at again before its next step (it does not scan for them).
    virtual void destroyRequested(GameObject&) {}
    virtual void destroyRequested(Component&) {}
    virtual void layerChanged(GameObject&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();  // throws std::logic_error when none exists
    static Engine* currentOrNull();

    // Scenes
    void setBuildList(std::vector<SceneEntry> scenes);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    int buildIndexOf(std::string_view name) const;  // -1 when absent
    const std::string& sceneName(int index) const;
    // The load completes at step 3 of a later frame; null for an unknown scene (logged).
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    // Replaces the current scene at once; only the app uses it, for the first scene.
    void loadSceneNow(int buildIndex);
    bool sceneLoadPending() const { return !pendingLoads_.empty(); }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(GameObject& obj);

    // Objects
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject& instantiate(const Template& t, Transform* parent = nullptr);
    void destroy(GameObject& obj, float delay = 0.f);
    void destroy(Component& c);
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Includes switched-off objects; the script player and tests use it.
    std::vector<GameObject*> findAllByName(std::string_view name, bool includeInactive) const;
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& o : active_->objects_) f(*o);
        for (auto& o : persistent_->objects_) f(*o);
    }

    // Frame
    void runFrame(float realDt);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void addHook(FramePhase phase, std::function<void()> fn);
    // The engine owns its physics system and ends it after the last object is gone, so colliders
    // always leave a live world. Returns the system installed (null puts none).
    PhysicsSystem* setPhysics(std::unique_ptr<PhysicsSystem> physics);
    PhysicsSystem* physics() const { return physics_.get(); }
    // How far scaled time has run past the last fixed step, in steps (0 to 1): what the frame's
    // steps left over. The renderer draws bodies that far from their pose before that step to
    // their pose after it.
    float stepFraction() const;
    TweenManager& tweens() { return tweens_; }
    static constexpr float maxDeltaTime = 0.1f;
    static constexpr int maxFixedStepsPerFrame = 8;

    // Holds back creation and enable steps until the outermost batch closes, so a builder can
    // wire a whole hierarchy before any component looks around.
    class CreationBatch {
    public:
        explicit CreationBatch(Engine& e);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        Engine& e_;
    };

    // Delayed calls and routines (components call these through their own methods).
    void scheduleInvoke(Component& c, std::string_view method, float delay, float rate);
    void cancelInvokes(const Component& c, std::string_view method, bool all);
    bool hasInvoke(const Component& c, std::string_view method, bool any) const;
    RoutineHandle startRoutine(Component& owner, Routine r);
    void stopRoutine(RoutineHandle h);
    void stopRoutinesOf(const Component& owner);
    bool isRoutineRunning(RoutineHandle h) const;
    std::size_t routineCount() const;
    std::size_t invokeCount() const { return invokes_.size(); }

    // Lifecycle plumbing used by GameObject/Component.
    void componentAttached(Component& c);
    void activeChanged(GameObject& root);
    void parentChanged(GameObject& obj);
    void componentEnabledChanged(Component& c);
    void layerChanged(GameObject& obj) {
        if (physics_) physics_->layerChanged(obj);
    }

private:
    struct Invoke {
        ObjectId target;
        std::uint32_t name;  // in invokeNames_
        double due;
        float rate;  // < 0: once
        std::uint64_t seq;
        bool cancelled = false;
    };
    struct RoutineEntry {
        std::uint64_t id;
        ObjectId owner;
        Routine::Handle h;
        bool dead = false;
        bool running = false;
        std::uint64_t parentId = 0;
    };
    struct PendingDestroy {
        ObjectId target;
        double due;  // scaled time
        bool isComponent;
    };

    void applySceneLoad();
    void buildScene(int index);
    void requestActivation(Component& c);
    RoutineEntry* findRoutine(std::uint64_t id);
    void killRoutine(RoutineEntry& e);
    void collectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void moveToScene(GameObject& root, Scene& to);
    void runStarts();
    void fixedSteps(float scaledDt);
    static bool frameStepsDue(const Component* c);
    void runUpdates();
    void runLateUpdates();
    void runInvokes();
    void runRoutines(bool endOfFrame);
    void runDestroys();
    void resume(RoutineEntry* e);
    void resumeAndNotify(RoutineEntry* e);
    void runHooks(FramePhase phase);
    bool routineDue(const RoutineEntry& e, bool endOfFrame) const;
    void flushBatch();
    void deliverActivation(Component& c);
    void deliverDeactivation(Component& c);
    void refreshActive(GameObject& obj, bool parentActive);
    void destroyObjectNow(GameObject& obj);
    void destroyComponentNow(Component& c);
    void releaseComponent(Component& c);
    void destroyAll(Scene& scene);
    void compactComponents();
    template <class F>
    void callSafely(Component& c, F&& f);

    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    struct PendingLoad {
        std::shared_ptr<SceneLoad> load;
        std::int64_t requestFrame;
    };
    std::vector<PendingLoad> pendingLoads_;

    std::vector<Component*> components_;  // creation order; null where destroyed
    bool componentsDirty_ = false;
    // Per frame step, the components that may still have one: a component drops out of a list
    // the first time its class turns out not to override that step, so the frame loops do not
    // walk the many components (renderers, colliders, texts) that never do anything per frame.
    enum StepList { kUpdateList, kLateUpdateList, kFixedUpdateList, kStepListCount };
    // Beside every entry, whether it is due its step now (started, enabled, active, not
    // destroyed), kept up to date wherever those change: the loops read these bytes instead of
    // visiting the many components of switched-off objects.
    struct StepListData {
        std::vector<Component*> items;
        std::vector<std::uint64_t> due;  // one bit per entry, so a loop skips 64 idle ones at once
        // One bit per word of `due` that has any entry due: most entries of a scene are switched
        // off, and a loop skips their words 64 at a time too.
        std::vector<std::uint64_t> busy;

        bool isDue(std::size_t i) const { return (due[i >> 6] >> (i & 63)) & 1; }
        void setDue(std::size_t i, bool on) {
            const std::size_t w = i >> 6;
            const std::uint64_t bit = std::uint64_t(1) << (i & 63);
            if (on)
                due[w] |= bit;
            else
                due[w] &= ~bit;
            markBusy(w);
        }
        void markBusy(std::size_t w) {
            const std::uint64_t bit = std::uint64_t(1) << (w & 63);
            if (due[w])
                busy[w >> 6] |= bit;
            else
                busy[w >> 6] &= ~bit;
        }
        // The first word from `w` on with an entry due; due.size() when there is none.
        std::size_t nextBusy(std::size_t w) const {
            std::size_t b = w >> 6;
            if (b >= busy.size()) return due.size();
            std::uint64_t word = busy[b] & (~std::uint64_t(0) << (w & 63));
            while (word == 0) {
                if (++b >= busy.size()) return due.size();
                word = busy[b];
            }
            return (b << 6) + static_cast<std::size_t>(std::countr_zero(word));
        }
        void push(Component* c) {
            if ((items.size() & 63) == 0) {
                if ((due.size() & 63) == 0) busy.push_back(0);
                due.push_back(0);
            }
            items.push_back(c);
        }
    };
    StepListData stepLists_[kStepListCount];
    void refreshDue(Component& c);
    bool stepListsDirty_ = false;
    template <class Call>
    void runStepList(StepList which, std::uint8_t idleBit, Call&& call);
    std::vector<ObjectId> startQueue_;  // components waiting for their start step
    std::vector<ObjectId> batchQueue_;  // components whose activation waits for the batch to close
    int batchDepth_ = 0;

    std::vector<Invoke> invokes_;
    // No live call is due before this: most frames have none due, and skip the scan.
    double nextInvokeDue_ = 0.0;
    // Every method name ever scheduled, kept once: an invoke then costs no string. A deque, so
    // that a name stays put while its call schedules new ones.
    std::deque<std::string> invokeNames_;
    static constexpr std::uint32_t kNoName = 0xffffffffu;
    std::uint32_t invokeName(std::string_view method);
    std::uint32_t findInvokeName(std::string_view method) const;
    std::uint64_t invokeSeq_ = 0;
    std::vector<std::size_t> dueScratch_;  // reused so that a frame allocates nothing here
    std::vector<Transform*> activeScratch_;  // children still to visit, for refreshActive
    std::vector<GameObject*> destroyScratchObjects_;  // subtrees being destroyed
    // Lists of ids that queues hand over while they are worked through, kept with their room.
    std::vector<std::vector<ObjectId>> spareIdLists_;
    std::vector<ObjectId> takeIdList();
    void giveIdList(std::vector<ObjectId> list);
    // Entries stay put while routines run and start other routines.
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
    std::unique_ptr<RoutineEntry> newRoutineEntry();
    std::uint64_t routineSeq_ = 0;
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> destroyScratch_;
    TweenManager tweens_;

    std::vector<std::function<void()>> hooks_[3];
    std::unique_ptr<PhysicsSystem> physics_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
};

// Script-style shorthands on the current engine.
inline void destroy(GameObject& obj, float delay = 0.f) { Engine::current().destroy(obj, delay); }
inline void destroy(Component& c) { Engine::current().destroy(c); }
inline void dontDestroyOnLoad(GameObject& obj) { Engine::current().dontDestroyOnLoad(obj); }

}  // namespace rb
