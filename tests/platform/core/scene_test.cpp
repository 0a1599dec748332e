// Scene loads (asynchronous, one per frame, never in the requesting frame), objects that survive
// them, and the engine-wide lookups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/recorder.h"

namespace rb {
namespace {

using ::testing::ElementsAre;
using test::Journal;

// Scene objects record their update too: the tests follow them across loads.
class Recorder : public test::Recorder {
public:
    Recorder(Journal& journal, std::string label) : test::Recorder(journal, std::move(label), Frames::UpdateOnly) {}
};

// Three scenes, each holding one recorded object named after it.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<SceneEntry> list;
        // The order here fixes the build indices the tests use: Boot 0, UI 1, GamePlay 2. Each
        // builder captures the bare pointer, which stays valid after the loop because it points to
        // a string literal.
        for (const char* name : {"Boot", "UI", "GamePlay"})
            list.push_back({name, [this, name](Scene& s) {
                                // Counts the builder's runs per name, from zero on first use, so a
                                // test can tell one load from two.
                                ++builds[name];
                                s.createObject(std::string(name) + "Root").addComponent<Recorder>(j, name);
                            }});
        engine.setBuildList(std::move(list));
        // The build list must be set first, since index 0 is looked up in it. Each test then
        // starts in Boot with no frame run yet.
        engine.loadSceneNow(0);
    }
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    std::map<std::string, int> builds;
};

TEST_F(Scenes, LoadIsAppliedAtStepThreeOfALaterFrameWithOneLogLine) {
    struct Loader : Component {
        std::shared_ptr<SceneLoad> load;
        void update() override {
            // Loader goes on updating after the load, so the null check keeps it to a single
            // request.
            if (!load) load = Engine::current().loadSceneAsync("UI");
        }
    };
    // Living in the persistent scene, the object and this reference to it outlast Boot.
    Loader& loader = engine.persistentScene().createObject("Loader").addComponent<Loader>();
    engine.runFrame(0.02f);  // Boot starts; the loader asks during its update
    ASSERT_TRUE(loader.load);
    EXPECT_FALSE(loader.load->isDone);
    EXPECT_EQ(engine.activeScene().name(), "Boot");
    EXPECT_TRUE(engine.sceneLoadPending());

    ScopedLogCapture log;
    // Drops Boot's lines from the first frame, so the exact list below covers just the frame that
    // swaps the scenes.
    j.clear();
    engine.runFrame(0.02f);
    EXPECT_TRUE(loader.load->isDone);
    EXPECT_FLOAT_EQ(loader.load->progress, 1.f);
    EXPECT_EQ(engine.activeScene().name(), "UI");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(log.sink().count("Scene \"UI\" loaded"), 1);
    // With the count above, this shows that the load's line was the only one logged.
    EXPECT_EQ(log.sink().lines().size(), 1u);
    // The new scene wakes inside the load and starts in the same frame, at step 4.
    EXPECT_THAT(j, ElementsAre("Boot.onDisable", "Boot.onDestroy", "UI.awake", "UI.onEnable", "UI.start", "UI.update"));
    EXPECT_EQ(GameObject::find("BootRoot"), nullptr);
    EXPECT_NE(GameObject::find("Loader"), nullptr);
}

TEST_F(Scenes, TwoRequestsLoadInTwoFrames) {
    auto a = engine.loadSceneAsync("UI");
    // Index 2 is GamePlay, so this pair covers a request by name and one by index, both queued
    // before any frame runs.
    auto b = engine.loadSceneAsync(2);
    ASSERT_TRUE(a && b);
    engine.runFrame(0.02f);
    EXPECT_TRUE(a->isDone);
    // The first frame takes the older request only; the second stays queued until the next frame.
    EXPECT_FALSE(b->isDone);
    EXPECT_EQ(engine.activeScene().name(), "UI");
    engine.runFrame(0.02f);
    EXPECT_TRUE(b->isDone);
    EXPECT_EQ(engine.activeScene().name(), "GamePlay");
    EXPECT_FALSE(engine.sceneLoadPending());
    EXPECT_EQ(builds["UI"], 1);
    EXPECT_EQ(builds["GamePlay"], 1);
}

TEST_F(Scenes, UnknownSceneIsRefusedAndLogged) {
    ScopedLogCapture log;
    EXPECT_EQ(engine.loadSceneAsync("Credits"), nullptr);
    // With three scenes the valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(engine.loadSceneAsync(3), nullptr);
    EXPECT_EQ(engine.loadSceneAsync(-1), nullptr);
    ASSERT_EQ(log.sink().lines().size(), 3u);
    for (auto& line : log.sink().lines()) EXPECT_EQ(line.level, LogLevel::Error);
    // A refused request must leave nothing in the queue for a later frame to apply.
    EXPECT_FALSE(engine.sceneLoadPending());
    EXPECT_EQ(engine.buildIndexOf("GamePlay"), 2);
    EXPECT_EQ(engine.buildIndexOf("Credits"), -1);
}

TEST_F(Scenes, PersistentObjectsSurviveLoadsAndKeepRunning) {
    GameObject& keeper = engine.createObject("Keeper");
    GameObject& child = engine.createObject("KeeperChild", &keeper.transform());
    child.addComponent<Recorder>(j, "Kept");
    // Marking a child keeps its whole root.
    dontDestroyOnLoad(child);
    EXPECT_EQ(&keeper.scene(), &engine.persistentScene());
    EXPECT_EQ(engine.persistentScene().name(), "DontDestroyOnLoad");
    // Handles let the test ask whether the objects still exist without touching them.
    Handle<GameObject> keeperHandle(keeper), childHandle(child);
    engine.runFrame(0.02f);
    engine.loadSceneAsync("GamePlay");
    engine.runFrame(0.02f);
    // The first load has already happened, so the kept object's awake and start lines are dropped
    // and only the second load is judged.
    j.clear();
    engine.loadSceneAsync("UI");
    engine.runFrame(0.02f);
    EXPECT_TRUE(keeperHandle);
    EXPECT_TRUE(childHandle);
    Journal kept;
    // The journal also holds GamePlay's teardown and UI's start-up, so only the kept object's
    // lines are picked out. One frame ran since the clear, hence one update.
    for (auto& line : j)
        if (line.starts_with("Kept.")) kept.push_back(line);
    EXPECT_THAT(kept, ElementsAre("Kept.update")) << "no lifecycle steps for a kept object across a load";
    EXPECT_EQ(GameObject::find("KeeperChild"), &child);
}

TEST_F(Scenes, FindReturnsTheFirstActiveObject) {
    GameObject& hidden = engine.createObject("Car");
    hidden.setTag("Player");
    // Created before the other cars, this one would be found first if inactive objects counted.
    hidden.setActive(false);
    GameObject& first = engine.createObject("Car");
    first.setTag("Player");
    GameObject& second = engine.createObject("Car");
    second.setTag("Player");
    GameObject& kept = engine.createObject("Canvas");
    kept.setTag("UICanvas");
    // Moved out of the active scene, so finding it by tag shows that the lookup covers persistent
    // objects too.
    engine.dontDestroyOnLoad(kept);

    EXPECT_EQ(GameObject::find("Car"), &first);
    EXPECT_EQ(GameObject::findWithTag("Player"), &first);
    EXPECT_EQ(GameObject::findWithTag("UICanvas"), &kept);
    EXPECT_THAT(GameObject::findGameObjectsWithTag("Player"), ElementsAre(&first, &second));
    EXPECT_EQ(GameObject::findWithTag("Enemy"), nullptr);
    EXPECT_EQ(GameObject::find("Bus"), nullptr);
    // Passing true takes in inactive objects as well: the hidden car plus the two active ones make
    // 3.
    EXPECT_EQ(engine.findAllByName("Car", true).size(), 3u);

    // A child of a hidden parent is not active in the hierarchy.
    GameObject& parent = engine.createObject("Hidden");
    // The wheel's own active flag is never touched; only its parent's changes, and that alone
    // hides it and brings it back.
    engine.createObject("Wheel", &parent.transform()).setTag("Wheel");
    parent.setActive(false);
    EXPECT_EQ(GameObject::findWithTag("Wheel"), nullptr);
    parent.setActive(true);
    EXPECT_NE(GameObject::findWithTag("Wheel"), nullptr);
}

}  // namespace
}  // namespace rb
