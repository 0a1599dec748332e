/*
 * Runs the boot scene from the game's own build list and checks that it hands over to the menu,
 * then tries the small components around it: shader warm-up, panel switching and the log setting.
 * Two waits compete to load the menu: a bar that fills in 1.3 s of real time and a splash wait of
 * 1.5 s of game time. The first to finish replaces the scene and so ends the other. Tests of a
 * single component swap in a tiny build list or add the component to the current scene.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/menus/loading.h"
#include "game/menus/pre_load_shader.h"
#include "game/menus/splash_wait.h"
#include "game/menus/transition.h"
#include "game/profile/game_stats.h"
#include "game/profile/logs_manager.h"
#include "game/profile/splash.h"
#include "platform/render/shader_library.h"
#include "scenes/scene_list.h"

namespace rb::game {
namespace {

namespace fs = std::filesystem;
using test::GameFixture;

class BootTest : public GameFixture {
protected:
    BootTest() {
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(scenes::buildList(data_));
    }
    // Runs until the menu scene is there; returns the game time it took, or -1.
    double runUntilMenu(double limitSeconds) {
        // The limit is turned into frames, about 180 for 3 s. The result is the reading of the
        // unscaled clock, so it includes frames stepped before the call and still advances while
        // the game clock is stopped.
        for (int i = 0; i < static_cast<int>(limitSeconds / kDt); ++i) {
            frames(1);
            if (engine().activeScene().name() == "UI") return Time::unscaledTimePrecise();
        }
        return -1;
    }
    GameData data_;
};

TEST_F(BootTest, TheBarReachesTheMenuAfterItsFillAndTheBootObjectSurvives) {
    engine().loadSceneNow(0);
    EXPECT_TRUE(log_->contains("Scene \"Boot\" loaded"));
    frames(1);
    // A handle rather than a pointer, because it turns false once the image is destroyed, and that
    // is checked after the load.
    Handle<Image> filler = engine().find("filler")->getComponent<Image>();
    ASSERT_TRUE(filler);
    const double reached = runUntilMenu(3);
    // The bar asks for index 1 once 1.3 s have filled it; the load lands a frame later.
    EXPECT_GT(reached, 1.3);
    // The upper bound is about 1.35 s, well before the 1.5 s of the splash wait, so the load must
    // be the bar's.
    EXPECT_LT(reached, 1.3 + 3 * kDt);
    EXPECT_EQ(log_->count("Scene \"UI\" loaded"), 1);
    EXPECT_TRUE(Splash::_instance);
    EXPECT_FALSE(filler);  // the bar went with its scene
    // The splash wait would have asked again at 1.5 s, but it ended with the boot scene.
    seconds(1);
    EXPECT_EQ(log_->count("Scene \"UI\" loaded"), 1);
}

TEST_F(BootTest, WithTheGameClockStoppedOnlyTheRealTimeBarFinishes) {
    engine().loadSceneNow(0);
    Time::setTimeScale(0.f);
    frames(1);
    Image* filler = engine().find("filler")->getComponent<Image>();
    // Half of the 1.3 s has passed, so the bar should be about half full; a bar on the stopped
    // clock would still be at its start.
    seconds(0.65);
    EXPECT_GT(filler->fillAmount(), 0.3f);
    EXPECT_LT(filler->fillAmount(), 1.f);
    EXPECT_GT(runUntilMenu(2), 0);
}

TEST_F(BootTest, SplashWaitAloneLoadsTheMenuAfterOneAndAHalfGameSeconds) {
    engine().setBuildList({{"Boot", [](Scene& s) { s.createObject("Wait").addComponent<Splash_wait>(); }},
                           {"UI", [](Scene&) {}}});
    engine().loadSceneNow(0);
    // The two steps bracket the wait: 87 frames make 1.45 s, and 6 more make 1.55 s.
    seconds(1.45);
    EXPECT_EQ(engine().activeScene().name(), "Boot");
    seconds(0.1);
    EXPECT_EQ(engine().activeScene().name(), "UI");

    // With the clock stopped it never ends.
    engine().loadSceneNow(0);
    Time::setTimeScale(0.f);
    seconds(5);
    EXPECT_EQ(engine().activeScene().name(), "Boot");
}

TEST_F(BootTest, ShaderWarmUpUsesTheResourceAndAMissingOneChangesNothing) {
    engine().loadSceneNow(0);
    frames(1);
    auto* pre = engine().find("PreLoadShader")->getComponent<PreLoadShader>();
    EXPECT_GT(pre->warmedUp, 0u);
    EXPECT_EQ(ShaderLibrary::warmed().size(), pre->warmedUp);

    // The record of warmed shaders is static, so it is emptied to show the effect of the second
    // component alone. Its directory exists but holds nothing, and it is set before the frame that
    // does the warm-up.
    ShaderLibrary::clear();
    const fs::path empty = fs::temp_directory_path() / "rb-no-resources";
    fs::create_directories(empty);
    auto& other = engine().createObject("Other").addComponent<PreLoadShader>();
    other.dataDir = empty.string();
    // Lines of every level are counted, so even a mere notice about the missing resource would
    // fail the test.
    const std::size_t errorsBefore = log_->lines().size();
    frames(1);
    EXPECT_EQ(other.warmedUp, 0u);
    EXPECT_TRUE(ShaderLibrary::warmed().empty());
    EXPECT_EQ(log_->lines().size(), errorsBefore);
}

TEST_F(BootTest, TransitionRestartsTheAnimatedGroupAndSwitchesPanels) {
    struct Counter : Component {
        int enables = 0;
        void onEnable() override { ++enables; }
    };
    GameObject& group = engine().createObject("AnimatedObjects");
    auto& counter = engine().createObject("Anim", &group.transform()).addComponent<Counter>();
    GameObject& panelA = engine().createObject("PanelA");
    GameObject& panelB = engine().createObject("PanelB");
    panelB.setActive(false);
    auto& t = engine().createObject("Transition").addComponent<Transition>();
    t.AnimatedObjects = &group;
    frames(1);

    t.ChangePanel(panelB);
    EXPECT_TRUE(panelA.activeSelf());  // the open panel is left alone
    EXPECT_TRUE(panelB.activeSelf());
    t.ClosePanel(panelA);
    EXPECT_FALSE(panelA.activeSelf());
    EXPECT_TRUE(group.activeSelf());
    // The first enable comes from the object's creation, so 2 means that the two calls above
    // restarted the group once between them.
    EXPECT_EQ(counter.enables, 2);
    t.GrageEvent();
}

TEST_F(BootTest, LogsManagerSwitchesTheLogFromItsSetting) {
    auto& lm = engine().createObject("Logs").addComponent<KorrinPkg::LogsManager>();
    EXPECT_TRUE(Log::enabled());
    (void)lm;
    // The setting is changed inside the builder and no frame is stepped after the load, so the
    // switch has to happen during the load itself.
    engine().setBuildList({{"Quiet", [](Scene& s) {
                                s.createObject("Logs").addComponent<KorrinPkg::LogsManager>().enableLogs = false;
                            }}});
    engine().loadSceneNow(0);
    EXPECT_FALSE(Log::enabled());
    Log::info("not written");
    EXPECT_FALSE(log_->contains("not written"));
}

}  // namespace
}  // namespace rb::game
