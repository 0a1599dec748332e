/*
 * Runs the click and music component in a headless engine and checks what it leaves behind: which
 * instance survives scene loads, what it stores at start, which tune it plays and which presses
 * make it click. AudioTest owns the two tunes and builds the component's object, either straight
 * into the active scene or through a build list that makes a new copy at a load. ClickTest puts a
 * small UI around it, so that a press goes from Input through the event system's selection to the
 * component. Tests write input or change state first and then run frames. Results are read as play
 * counts, clip pointers and play positions, so no sound has to be heard.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/audio/audio.h"
#include "game/game_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace rb::game::KorrinPkg {
namespace {

using test::GameFixture;

class AudioTest : public GameFixture {
protected:
    AudioTest() {
        menuTune_ = AudioClip::silence("menu", 5.f);
        gameplayTune_ = AudioClip::silence("gameplay", 5.f);
    }

    // The object that carries the click and music component, as the scenes lay it out.
    static Audio& addAudio(Scene& scene, const std::shared_ptr<AudioClip>& menu,
                           const std::shared_ptr<AudioClip>& gameplay) {
        // The batch stays open until the function returns, so it spans adding the component as
        // well as filling in the four fields that it works with.
        Engine::CreationBatch batch(scene.engine());
        GameObject& go = scene.createObject("Audio");
        Audio& a = go.addComponent<Audio>();
        auto& click = scene.createObject("clip", &go.transform()).addComponent<AudioSource>();
        // The click tests compare play counts with absolute numbers starting at 0, so a source
        // that started by itself would put them off by one.
        click.playOnAwake = false;
        click.setClip(AudioClip::silence("click", 0.1f));
        auto& music = scene.createObject("music", &go.transform()).addComponent<AudioSource>();
        music.playOnAwake = false;
        // Here clip is the source that plays the click, while menuMusic and gameplayMusic are the
        // clips that the music source is given.
        a.clip = click;
        a.music = music;
        a.menuMusic = menu;
        a.gameplayMusic = gameplay;
        return a;
    }
    // Each load of a listed scene builds another Audio object, but all of them share the fixture's
    // two clips. The position in the list is the build index: with "UI" and "GamePlay", index 1
    // loads "GamePlay".
    void scenesWithAudio(std::initializer_list<const char*> names) {
        std::vector<SceneEntry> list;
        for (const char* n : names)
            list.push_back({n, [this](Scene& s) { addAudio(s, menuTune_, gameplayTune_); }});
        engine().setBuildList(std::move(list));
    }
    // Counts components and not objects, because a later Audio removes itself and leaves its
    // object behind, which a count of objects would include.
    int liveAudios() {
        int n = 0;
        engine().forEachObject([&](GameObject& o) { n += static_cast<int>(o.getComponents<Audio>().size()); });
        return n;
    }

    std::shared_ptr<AudioClip> menuTune_, gameplayTune_;
};

TEST_F(AudioTest, ALaterAudioRemovesItselfButNotItsObjectAndTheFirstSurvivesLoads) {
    scenesWithAudio({"UI", "GamePlay"});
    engine().loadSceneNow(0);
    frames(1);
    Audio* first = Audio::Instance.get();
    ASSERT_NE(first, nullptr);
    // Going back to scene 0 matters too: it builds the object again in the scene where the
    // surviving instance came from.
    for (int scene : {1, 0, 1}) {
        SCOPED_TRACE(scene);
        engine().loadSceneAsync(scene);
        frames(3);
        // Stops here if the load has not finished within the three frames, since the checks below
        // would then look at the previous scene.
        ASSERT_EQ(engine().activeScene().buildIndex(), scene);
        EXPECT_EQ(Audio::Instance.get(), first);
        EXPECT_EQ(liveAudios(), 1);
        // The scene's own copy of the object is still there, without its component.
        GameObject* copy = nullptr;
        // The search is kept to the active scene because the survivor, whose object has the same
        // name, lives in the persistent one.
        for (auto& o : engine().activeScene().objects())
            if (o->name() == "Audio") copy = o.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getComponent<Audio>(), nullptr);
        EXPECT_NE(copy->transform().find("clip"), nullptr);
    }
    EXPECT_EQ(&first->gameObject().scene(), &engine().persistentScene());
}

// Values already stored do not survive a start: both 0.9 and 0 end as 0.5.
TEST_F(AudioTest, EveryStartWritesHalfToTheTwoSettingsKeys) {
    prefs().setFloat("SetSound", 0.9f);
    prefs().setFloat("SetMusic", 0.f);
    addAudio(engine().activeScene(), menuTune_, gameplayTune_);
    frames(1);
    EXPECT_FLOAT_EQ(prefs().getFloat("SetSound"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().getFloat("SetMusic"), 0.5f);
}

struct MusicCase {
    const char* scene;
    bool gameplayTune;
};

TEST_F(AudioTest, SetMusicPlaysTheTuneOfTheActiveSceneFromTheStart) {
    // "GamePlay" is how the gameplay scene is loaded; the name is not compared by case.
    const MusicCase cases[] = {{"GamePlay", true}, {"Gameplay", true}, {"UI", false}, {"Boot", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Clears the static instance so that the next Audio starts with no earlier one registered
        // and does not remove itself as a duplicate.
        Audio::Instance.reset();
        Audio* made = nullptr;
        engine().setBuildList({{c.scene, [&](Scene& s) { made = &addAudio(s, menuTune_, gameplayTune_); }}});
        engine().loadSceneNow(0);
        frames(1);
        AudioSource& music = *made->music;
        music.setClip(c.gameplayTune ? menuTune_ : gameplayTune_);  // the other tune, part way in
        music.play();
        seconds(1);
        // Taken after the play above, so the checks count only the starts that SetMusic adds.
        const int plays = music.playCount();
        // The first call goes by method name and the second directly, so both ways of reaching
        // SetMusic are covered.
        ASSERT_TRUE(made->callMethod("SetMusic"));
        EXPECT_EQ(music.clip(), c.gameplayTune ? gameplayTune_ : menuTune_);
        EXPECT_EQ(music.playCount(), plays + 1);
        EXPECT_TRUE(music.isPlaying());
        EXPECT_EQ(music.time(), 0.f);
        // The same tune again restarts it too.
        seconds(1);
        made->SetMusic();
        EXPECT_EQ(music.time(), 0.f);
        EXPECT_EQ(music.playCount(), plays + 2);
        // The survivor sits in the persistent scene, so loading the next case's scene would not
        // remove it. The extra frame lets the destruction finish.
        engine().destroy(made->gameObject());
        frames(1);
    }
}

// A main canvas with a menu button and a driving control, and a second canvas that is not the
// main one, each button a quarter of the screen wide.
class ClickTest : public AudioTest {
protected:
    ClickTest() {
        Engine::CreationBatch batch(engine());
        audio_ = &addAudio(engine().activeScene(), menuTune_, gameplayTune_);
        engine().createObject("EventSystem").addComponent<EventSystem>();
        GameObject& main = canvas("Canvas", "UICanvas", 0);
        GameObject& controls = engine().createObject("Controller Buttons", &main.transform());
        GameObject& menu = engine().createObject("MenuPanel", &main.transform());
        // The anchors 0.125, 0.375, 0.625 and 0.875 are the centres of four equal columns, so
        // tap() with the same fraction hits the middle of that element.
        button("Brake", controls, 0.125f);
        button("PlayBtnClick", menu, 0.375f);
        GameObject& other = canvas("OverlayCanvas", "Untagged", 1);
        button("OverlayBtn", other, 0.625f);
        // Not selectable: a press on it selects nothing.
        GameObject& label = engine().createObject("Label", &main.transform());
        label.addComponent<RectTransform>().place({0.875f, 0.5f}, {200.f, 100.f});
        label.addComponent<Image>();
    }
    GameObject& canvas(const char* name, const char* tag, int order) {
        GameObject& go = engine().createObject(name);
        go.setTag(tag);
        go.addComponent<Canvas>().sortingOrder = order;
        go.addComponent<RectTransform>();
        return go;
    }
    void button(const char* name, GameObject& parent, float anchorX) {
        GameObject& go = engine().createObject(name, &parent.transform());
        go.addComponent<RectTransform>().place({anchorX, 0.5f}, {200.f, 100.f});
        // The image gives the press something to hit and the Button makes the element selectable;
        // the label has only the image.
        go.addComponent<Image>();
        go.addComponent<Button>();
    }
    // A press and a release a frame apart at that fraction of the screen's width.
    void tap(float fractionX) {
        const glm::vec2 at{fractionX * Screen::width(), 0.5f * Screen::height()};
        // Press and release are written in separate input frames, and the last empty one keeps the
        // release from reaching into the next tap.
        Input::beginFrame();
        Input::touchDown(0, at);
        frames(1);
        Input::beginFrame();
        Input::touchUp(0, at);
        frames(1);
        Input::beginFrame();
        frames(1);
    }
    int clicks() { return audio_->clip->playCount(); }

    Audio* audio_ = nullptr;
};

TEST_F(ClickTest, ATouchOnAMainCanvasElementClicksOncePerPress) {
    frames(1);
    tap(0.375f);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(EventSystem::currentSelected()->name(), "PlayBtnClick");
    // The element is already selected now, so this click has to come from the press and not from a
    // change of selection.
    tap(0.375f);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ClickTest, DrivingControlsOtherCanvasesAndNothingSelectedMakeNoClick) {
    frames(1);
    tap(0.125f);  // a driving control
    // Checking the selection shows that the press did reach the button, so the zero count at the
    // end means it was turned down and not that it missed.
    EXPECT_EQ(EventSystem::currentSelected()->name(), "Brake");
    tap(0.625f);  // outside the main canvas
    EXPECT_EQ(EventSystem::currentSelected()->name(), "OverlayBtn");
    tap(0.875f);  // a label: nothing selected
    EXPECT_EQ(EventSystem::currentSelected(), nullptr);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ClickTest, OnlyTheFrameOfThePressClicksAndASelectionMadeByCodeNeedsAPress) {
    frames(1);
    Input::beginFrame();
    Input::touchDown(0, {0.375f * Screen::width(), 0.5f * Screen::height()});
    frames(1);
    for (int i = 0; i < 5; ++i) {  // held
        Input::beginFrame();
        frames(1);
    }
    EXPECT_EQ(clicks(), 1);
    // Drops the finger that is still down, so the selection made next comes without any press.
    Input::reset();
    EventSystem::current()->setSelected(engine().find("PlayBtnClick"));
    frames(3);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ClickTest, APadOrReturnPressOnTheSelectedElementClicksOncePerPressAsATouchWould) {
    frames(1);
    EventSystem::current()->setSelected(engine().find("PlayBtnClick"));
    const std::function<void(bool)> presses[] = {
        [](bool down) { Input::setPadButton(PadButton::A, down); },
        [](bool down) { Input::setKey(Key::Return, down); },
    };
    // Runs on across both devices because the play count is never reset: two presses each bring it
    // to 4.
    int expected = 0;
    for (const auto& press : presses)
        for (int n = 0; n < 2; ++n) {
            Input::beginFrame();
            press(true);
            frames(1);
            for (int i = 0; i < 3; ++i) {  // held
                Input::beginFrame();
                frames(1);
            }
            Input::beginFrame();
            press(false);
            frames(1);
            EXPECT_EQ(clicks(), ++expected);
        }
    EXPECT_EQ(EventSystem::currentSelected()->name(), "PlayBtnClick");
}

}  // namespace
}  // namespace rb::game::KorrinPkg
