// Component lifecycle: the order of the steps, when start runs, creation batches, destroying,
// handles and the exception guard around every callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/recorder.h"

namespace rb {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using test::Journal;
using test::Recorder;

bool before(const Journal& j, const std::string& a, const std::string& b) {
    auto ia = std::find(j.begin(), j.end(), a), ib = std::find(j.begin(), j.end(), b);
    return ia != j.end() && ib != j.end() && ia < ib;
}

TEST(Lifecycle, StepsRunInOrderAndDestroyWaitsForTheEndOfTheFrame) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& obj = engine.createObject("A");
    obj.addComponent<Recorder>(j, "A", true);
    // Created active: creation and enable steps at once, start waits for the frame.
    EXPECT_THAT(j, ElementsAre("A.awake", "A.onEnable"));

    j.clear();
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("A.start", "A.fixedUpdate", "A.update", "A.lateUpdate"));

    j.clear();
    Handle<GameObject> h(obj);
    engine.destroy(obj);
    EXPECT_TRUE(h) << "destroy is deferred to the end of the frame";
    EXPECT_THAT(j, IsEmpty());
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("A.fixedUpdate", "A.update", "A.lateUpdate", "A.onDisable", "A.onDestroy"));
    EXPECT_FALSE(h);
    EXPECT_THROW(h->name(), MissingReference);

    j.clear();
    engine.runFrame(0.02f);
    EXPECT_THAT(j, IsEmpty());
}

TEST(Lifecycle, HiddenObjectWakesAndStartsWhenFirstShown) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& panel = engine.createObject("Panel");
    panel.setActive(false);
    GameObject& button = engine.createObject("Button", &panel.transform());
    button.addComponent<Recorder>(j, "B", true);
    for (int i = 0; i < 3; ++i) engine.runFrame(0.02f);
    EXPECT_THAT(j, IsEmpty()) << "nothing runs on a hidden object";

    panel.setActive(true);
    EXPECT_THAT(j, ElementsAre("B.awake", "B.onEnable"));
    j.clear();
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("B.start", "B.fixedUpdate", "B.update", "B.lateUpdate"));

    // Hiding and showing again repeats only the enable steps.
    j.clear();
    panel.setActive(false);
    engine.runFrame(0.02f);
    panel.setActive(true);
    EXPECT_THAT(j, ElementsAre("B.onDisable", "B.onEnable"));
}

TEST(Lifecycle, DisabledComponentWakesButWaitsForItsEnable) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& obj = engine.createObject("A");
    {
        Engine::CreationBatch batch(engine);
        obj.addComponent<Recorder>(j, "A", true).setEnabled(false);
    }
    EXPECT_THAT(j, ElementsAre("A.awake"));
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("A.awake")) << "a disabled component neither starts nor updates";

    j.clear();
    obj.getComponent<Recorder>()->setEnabled(true);
    EXPECT_THAT(j, ElementsAre("A.onEnable"));
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("A.onEnable", "A.start", "A.fixedUpdate", "A.update", "A.lateUpdate"));
}

TEST(Lifecycle, SwitchingOnWhatIsAlreadyOnDoesNothing) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& parent = engine.createObject("P");
    GameObject& child = engine.createObject("C", &parent.transform());
    auto& rec = child.addComponent<Recorder>(j, "C");
    engine.runFrame(0.02f);
    j.clear();

    parent.setActive(true);
    child.setActive(true);
    rec.setEnabled(true);
    EXPECT_THAT(j, IsEmpty());

    // A child switched off by itself stays quiet while its parent toggles.
    child.setActive(false);
    EXPECT_THAT(j, ElementsAre("C.onDisable"));
    j.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_THAT(j, IsEmpty());
    EXPECT_FALSE(child.activeInHierarchy());

    child.setActive(true);
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("C.onEnable")) << "awake and start happen once";
}

// Switches other objects on and off from its own update.
class Switcher : public Component {
public:
    std::vector<std::pair<GameObject*, bool>> flips;
    void update() override {
        for (auto& [obj, on] : flips) obj->setActive(on);
    }
};

TEST(Lifecycle, UpdatesFollowSwitchesMadeDuringTheLoopAcrossALongList) {
    // Enough components that the due entries sit in several words, most of them switched off,
    // as the pools of a run are.
    Journal j;
    Engine engine;
    std::vector<GameObject*> objs;
    Switcher* sw = nullptr;
    for (int i = 0; i < 200; ++i) {
        // The switcher updates between 99 and 100.
        if (i == 100) sw = &engine.createObject("S").addComponent<Switcher>();
        GameObject& o = engine.createObject("O" + std::to_string(i));
        o.addComponent<Recorder>(j, std::to_string(i), Recorder::Frames::UpdateOnly);
        objs.push_back(&o);
    }
    engine.runFrame(0.02f);
    for (int i = 0; i < 200; ++i)
        if (i % 50 != 0 && i != 10 && i != 130) objs[static_cast<std::size_t>(i)]->setActive(false);
    // It switches on later entries (in its own word and in another) and an earlier one, and
    // switches off a later one: the later ones count this frame, the earlier one from the next.
    sw->flips = {{objs[110], true}, {objs[190], true}, {objs[5], true}, {objs[130], false}};
    j.clear();
    engine.runFrame(0.02f);
    std::vector<std::string> updates;
    for (const std::string& e : j)
        if (e.ends_with(".update")) updates.push_back(e);
    EXPECT_THAT(updates, ElementsAre("0.update", "10.update", "50.update", "100.update", "110.update", "150.update", "190.update"));

    sw->flips.clear();
    engine.destroy(*objs[50]);  // leaves a hole that the end of the frame closes up
    engine.runFrame(0.02f);
    j.clear();
    engine.runFrame(0.02f);
    updates.clear();
    for (const std::string& e : j)
        if (e.ends_with(".update")) updates.push_back(e);
    EXPECT_THAT(updates, ElementsAre("0.update", "5.update", "10.update", "100.update", "110.update", "150.update", "190.update"));
}

TEST(Lifecycle, UpdatesFindTheFewDueEntriesAmongThousandsSwitchedOff) {
    // More than 64 words of entries, so the words with an entry due are themselves looked up a
    // word at a time: the due ones sit in different such groups, with long empty runs between.
    Journal j;
    Engine engine;
    std::vector<GameObject*> objs;
    Switcher* sw = nullptr;
    constexpr int kCount = 9000;
    const std::vector<int> kept = {0, 63, 64, 4095, 4096, 8200, kCount - 1};
    for (int i = 0; i < kCount; ++i) {
        if (i == 4100) sw = &engine.createObject("S").addComponent<Switcher>();
        GameObject& o = engine.createObject("O" + std::to_string(i));
        o.addComponent<Recorder>(j, std::to_string(i), Recorder::Frames::UpdateOnly);
        objs.push_back(&o);
    }
    engine.runFrame(0.02f);
    for (int i = 0; i < kCount; ++i)
        if (std::find(kept.begin(), kept.end(), i) == kept.end()) objs[static_cast<std::size_t>(i)]->setActive(false);
    sw->flips = {{objs[8500], true}, {objs[4200], true}, {objs[5], true}, {objs[8200], false}};
    j.clear();
    engine.runFrame(0.02f);
    std::vector<std::string> updates;
    for (const std::string& e : j)
        if (e.ends_with(".update")) updates.push_back(e);
    EXPECT_THAT(updates, ElementsAre("0.update", "63.update", "64.update", "4095.update", "4096.update", "4200.update",
                                     "8500.update", "8999.update"));
}

TEST(Lifecycle, BatchHoldsCreationStepsUntilItCloses) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;

    // A component that looks up its sibling object when it wakes: inside a batch the whole
    // hierarchy exists by then, whatever the order of creation.
    struct Seeker : Component {
        bool found = false;
        void awake() override { found = GameObject::find("Later") != nullptr; }
    };

    Template tmpl = [&](Scene& s, Transform* parent) -> GameObject& {
        GameObject& root = s.createObject("Root", parent);
        root.addComponent<Recorder>(j, "Root");
        Seeker& seeker = root.addComponent<Seeker>();
        GameObject& later = s.createObject("Later", &root.transform());
        later.addComponent<Recorder>(j, "Later");
        EXPECT_THAT(j, IsEmpty()) << "held while the batch is open";
        EXPECT_FALSE(seeker.found);
        return root;
    };
    GameObject& made = engine.instantiate(tmpl);
    EXPECT_THAT(j, ElementsAre("Root.awake", "Root.onEnable", "Later.awake", "Later.onEnable"));
    EXPECT_TRUE(made.getComponent<Seeker>()->found);

    // An object switched off inside the batch does not wake when it closes.
    j.clear();
    {
        Engine::CreationBatch batch(engine);
        GameObject& hidden = engine.createObject("Hidden");
        hidden.addComponent<Recorder>(j, "Hidden");
        hidden.setActive(false);
    }
    EXPECT_THAT(j, IsEmpty());
}

TEST(Lifecycle, DestroyStepsCoverTheSubtreeAndOnlyWhatWoke) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& root = engine.createObject("Root");
    GameObject& child = engine.createObject("Child", &root.transform());
    GameObject& hidden = engine.createObject("Hidden", &root.transform());
    hidden.setActive(false);
    root.addComponent<Recorder>(j, "Root");
    child.addComponent<Recorder>(j, "Child");
    hidden.addComponent<Recorder>(j, "Hidden");
    Handle<GameObject> childHandle(child), hiddenHandle(hidden);
    Handle<Recorder> recHandle(child.getComponent<Recorder>());
    engine.runFrame(0.02f);
    j.clear();

    engine.destroy(root);
    engine.runFrame(0.02f);
    EXPECT_THAT(j, UnorderedElementsAre("Root.onDisable", "Child.onDisable", "Root.onDestroy", "Child.onDestroy"))
        << "the hidden child never woke, so it gets no destroy step";
    EXPECT_TRUE(before(j, "Root.onDisable", "Root.onDestroy"));
    EXPECT_TRUE(before(j, "Child.onDisable", "Child.onDestroy"));
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(hiddenHandle);
    EXPECT_FALSE(recHandle);
    EXPECT_THROW(*recHandle, MissingReference);
    EXPECT_TRUE(engine.activeScene().objects().empty());
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& obj = engine.createObject("A");
    auto& first = obj.addComponent<Recorder>(j, "First", true);
    obj.addComponent<Recorder>(j, "Second", true);
    engine.runFrame(0.02f);
    j.clear();
    engine.destroy(first);
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("First.fixedUpdate", "Second.fixedUpdate", "First.update", "Second.update",
                               "First.lateUpdate", "Second.lateUpdate", "First.onDisable", "First.onDestroy"));
    ASSERT_EQ(obj.components().size(), 1u);
    j.clear();
    engine.runFrame(0.02f);
    EXPECT_THAT(j, ElementsAre("Second.fixedUpdate", "Second.update", "Second.lateUpdate"));
}

TEST(Lifecycle, DelayedDestroyWaitsOnTheScaledClock) {
    Engine engine;
    GameObject& obj = engine.createObject("A");
    Handle<GameObject> h(obj);
    engine.destroy(obj, 0.25f);
    Time::setTimeScale(0.f);
    for (int i = 0; i < 20; ++i) engine.runFrame(0.1f);
    EXPECT_TRUE(h) << "time scale 0 holds a delayed destroy";
    Time::setTimeScale(1.f);
    engine.runFrame(0.1f);
    engine.runFrame(0.1f);
    EXPECT_TRUE(h);
    engine.runFrame(0.1f);
    EXPECT_FALSE(h);
}

TEST(Lifecycle, DestroyRequestedByAnOnDestroyHandlerRunsInTheSameSweep) {
    Engine engine;
    GameObject& other = engine.createObject("Other");
    Handle<GameObject> otherHandle(other);
    struct Chain : Component {
        Handle<GameObject> next;
        void onDestroy() override { if (next) Engine::current().destroy(*next); }
    };
    GameObject& obj = engine.createObject("A");
    obj.addComponent<Chain>().next = otherHandle;
    engine.destroy(obj);
    engine.runFrame(0.02f);
    EXPECT_FALSE(otherHandle);
}

// Moving an object under a parent of another scene takes it into that scene, so that a load
// neither frees it behind the engine's back nor spares what now hangs under a scene object.
TEST(Lifecycle, ReparentedObjectFollowsItsParentsScene) {
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    engine.setBuildList({{"Boot", nullptr}, {"UI", nullptr}});
    engine.loadSceneNow(0);
    GameObject& keeper = engine.createObject("Keeper");
    engine.dontDestroyOnLoad(keeper);
    GameObject& guest = engine.createObject("Guest");
    guest.addComponent<Recorder>(j, "Guest", true);
    guest.transform().setParent(&keeper.transform());
    EXPECT_EQ(&guest.scene(), &engine.persistentScene());

    GameObject& host = engine.createObject("Host");
    GameObject& traveller = engine.createObject("Traveller");
    engine.dontDestroyOnLoad(traveller);
    traveller.addComponent<Recorder>(j, "Traveller");
    traveller.transform().setParent(&host.transform());
    EXPECT_EQ(&traveller.scene(), &engine.activeScene());

    Handle<GameObject> guestHandle(guest), travellerHandle(traveller);
    engine.runFrame(0.02f);
    engine.loadSceneAsync(1);
    j.clear();
    engine.runFrame(0.02f);  // the load lands at step 3
    EXPECT_TRUE(guestHandle);
    EXPECT_FALSE(travellerHandle);
    EXPECT_THAT(j, ElementsAre("Traveller.onDisable", "Traveller.onDestroy", "Guest.fixedUpdate", "Guest.update",
                               "Guest.lateUpdate"));
}

// Every callback throws in turn; each failure is logged and the rest of the frame goes on.
TEST(Lifecycle, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        std::string where;
        explicit Thrower(std::string w) : where(std::move(w)) {}
        void fail(const char* step) {
            if (where == step) throw std::runtime_error(std::string("boom in ") + step);
        }
        void awake() override { fail("awake"); }
        void onEnable() override { fail("onEnable"); }
        void start() override { fail("start"); }
        void update() override { fail("update"); }
        void lateUpdate() override { fail("lateUpdate"); }
        void fixedUpdate() override { fail("fixedUpdate"); }
        void onDisable() override { fail("onDisable"); }
        void onDestroy() override { fail("onDestroy"); }
    };
    struct Case {
        const char* step;
        int failures;  // frame steps fail in both frames
    };
    for (auto [step, failures] : {Case{"awake", 1}, Case{"onEnable", 1}, Case{"start", 1}, Case{"update", 2},
                                  Case{"lateUpdate", 2}, Case{"fixedUpdate", 2}, Case{"onDisable", 1},
                                  Case{"onDestroy", 1}}) {
        SCOPED_TRACE(step);
        ScopedLogCapture log;
        Journal j;
        Engine engine;
        GameObject& obj = engine.createObject("A");
        obj.addComponent<Thrower>(step);
        engine.createObject("B").addComponent<Recorder>(j, "B", true);
        engine.runFrame(0.02f);
        engine.destroy(obj);
        engine.runFrame(0.02f);
        EXPECT_EQ(log.sink().count(std::string("boom in ") + step), failures);
        EXPECT_EQ(log.sink().lines().size(), static_cast<std::size_t>(failures));
        EXPECT_THAT(j, ElementsAre("B.awake", "B.onEnable", "B.start", "B.fixedUpdate", "B.update",
                                   "B.lateUpdate", "B.fixedUpdate", "B.update", "B.lateUpdate"));
    }
}

TEST(Lifecycle, MessagesReachEveryComponentThatBoundTheName) {
    Engine engine;
    ScopedLogCapture log;
    int calls = 0;
    struct Listener : Component {
        explicit Listener(int& n) { bindMethod("OnReAligned", [&n] { ++n; }); }
    };
    struct Faulty : Component {
        Faulty() { bindMethod("OnReAligned", [] { throw std::runtime_error("bad handler"); }); }
    };
    GameObject& obj = engine.createObject("A");
    obj.addComponent<Listener>(calls);
    obj.addComponent<Faulty>();
    obj.addComponent<Listener>(calls);
    EXPECT_EQ(obj.sendMessage("OnReAligned"), 3);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.sink().contains("bad handler"));
    EXPECT_EQ(obj.sendMessage("Nobody"), 0);
}

}  // namespace
}  // namespace rb
