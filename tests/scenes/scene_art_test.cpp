// Every mesh and sprite the real scenes name has its art: building them writes no "No art" line.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

class SceneArtTest : public test::GameFixture {};

TEST_F(SceneArtTest, EveryNameTheScenesUseHasArt) {
    enablePhysics(configureLayers);
    GameData data = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
    engine().setBuildList(buildList(data));
    engine().loadSceneNow(0);
    frames(1);
    engine().loadSceneAsync(kMenuScene);
    frames(2);
    for (Splash::Gametype type : {Splash::Gametype::Mission, Splash::Gametype::Challenge, Splash::Gametype::infinite}) {
        Splash::Instance().gametype = type;
        engine().loadSceneAsync(kGameplayScene);
        frames(3);
    }
    for (const auto& line : log_.sink().lines())
        EXPECT_EQ(line.text.rfind("No art for", 0), std::string::npos) << line.text;
}

}  // namespace
}  // namespace rb::scenes
