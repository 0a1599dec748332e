/*
 * Builds the game's scenes from the real data and asks unwiredReferences for the references left
 * empty. The fixture prepares physics, data and the build list; the first test then walks from the
 * boot scene and the kept objects to the menu and to gameplay under four game types, expecting an
 * empty list. The second empties two fields on purpose, to prove that the check does find and name
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "platform/core/references.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every scene of the game, built from the real data, as a level editor would check it.
class SceneCheckTest : public test::GameFixture {
protected:
    // The data is loaded before the build list, which is made from it, and both are in place
    // before a test loads a scene.
    SceneCheckTest() {
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
    }
    std::vector<std::string> unwiredAfterLoading(std::string_view name) {
        engine().loadSceneAsync(name);
        frames(2);
        // Guards against a load that did not finish, where the previous scene would be checked in
        // place of this one.
        EXPECT_EQ(engine().activeScene().name(), name);
        return unwiredReferences(engine().activeScene());
    }
    // The second test's builder reads this through `this` when the scene loads, so it must live as
    // long as the engine can build scenes.
    GameData data_;
};

TEST_F(SceneCheckTest, EveryRealSceneWiresEveryReference) {
    engine().loadSceneNow(0);
    EXPECT_THAT(unwiredReferences(engine().activeScene()), IsEmpty()) << "boot scene";
    EXPECT_THAT(unwiredReferences(engine().persistentScene()), IsEmpty()) << "kept objects";
    frames(1);
    EXPECT_THAT(unwiredAfterLoading(kMenuScene), IsEmpty());
    for (Splash::Gametype type : {Splash::Gametype::Mission, Splash::Gametype::Challenge, Splash::Gametype::infinite,
                                  Splash::Gametype::freeMode}) {
        // Chosen before the load, so the gameplay scene is built and started under this type.
        Splash::Instance().gametype = type;
        EXPECT_THAT(unwiredAfterLoading(kGameplayScene), IsEmpty()) << toString(type);
    }
}

TEST_F(SceneCheckTest, AForgottenReferenceIsNamedWithItsObjectAndField) {
    // The real gameplay builder, with two fields its wiring forgot.
    engine().setBuildList({{std::string(kGameplayScene), [this](Scene& s) {
                                buildGameplayScene(s, data_);
                                // Relies on the builder adding the GameManager's object first;
                                // otherwise the null component would be dereferenced.
                                GameManager& gm = *s.objects().front()->getComponent<GameManager>();
                                gm.PausePanel = {};
                                // One element of a list, so the report has to give its index as
                                // well.
                                gm.PlayerHealthHeart[1] = {};
                            }}});
    engine().loadSceneNow(0);
    EXPECT_THAT(unwiredReferences(engine().activeScene()),
                ElementsAre("GameManager: GameManager.PausePanel", "GameManager: GameManager.PlayerHealthHeart[1]"));
}

}  // namespace
}  // namespace rb::scenes
