// Screen components on small fixtures: the settings panel of its own, the challenge and endless
// screens, the sliding scroll view and the hint arrow.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/menus/auto_slide_scroll_view.h"
#include "game/menus/challenge_manager.h"
#include "game/menus/change_name.h"
#include "game/menus/endless_manager.h"
#include "game/menus/play_button_animation.h"
#include "game/menus/settings_control.h"
#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rb::game {
namespace {

// The panel is built while inactive, so its start-up code runs only when a test calls
// setActive(true). Preferences stored before that call are therefore the ones the sliders show.
class SettingsControlTest : public test::GameFixture {
protected:
    // A panel of its own, switched off until a test opens it.
    SettingsControl& panel(bool gameplay) {
        GameObject& p = engine().createObject("SettingsPanel");
        p.setActive(false);
        auto& s = p.addComponent<SettingsControl>();
        s.isGameplay = gameplay;
        // Walks pointers to the four handles so that each one gets a separate slider under the
        // panel. The listeners below dereference these handles, so they have to be filled first.
        for (Handle<Slider>* f : {&s.Music, &s.SFX, &s.Nos, &s.Pickups})
            *f = &engine().createObject("Slider", &p.transform()).addComponent<Slider>();
        s.BGMusic = &engine().createObject("BGMusic").addComponent<AudioSource>();
        s.SFXSOund = &engine().createObject("SFXSOund").addComponent<AudioSource>();
        // Three buttons give the valid selections 0 to 2. The tests store selection 1 and call
        // ControlSet(2), and both stay inside this list.
        for (int i = 0; i < 3; ++i) {
            GameObject& img = engine().createObject("ControlSet_" + std::to_string(i), &p.transform());
            s.ControlButtons.push_back(&img.addComponent<Image>());
            engine().createObject("Label", &img.transform()).addComponent<Text>();
        }
        // The listeners keep a plain pointer to the panel, so the panel must live as long as its
        // sliders can change. With them in place setValue() reaches the matching handler at once,
        // and the tests check the result without running a frame.
        SettingsControl* sc = &s;
        s.Music->onValueChanged.add([sc](float) { sc->SetMusic(); });
        s.SFX->onValueChanged.add([sc](float) { sc->SetSFX(); });
        s.Nos->onValueChanged.add([sc](float) { sc->NosControl(); });
        s.Pickups->onValueChanged.add([sc](float) { sc->PickUpControl(); });
        return s;
    }
};

TEST_F(SettingsControlTest, OpeningShowsTheStoredValuesAndANeverStoredKeyReadsZero) {
    prefs().setFloat("Music", 0.3f);
    prefs().setFloat("Nos", 0.8f);
    prefs().setInt("ControlSelection", 1);
    SettingsControl& s = panel(true);
    s.gameObject().setActive(true);
    EXPECT_FLOAT_EQ(s.Music->value(), 0.3f);
    EXPECT_FLOAT_EQ(s.Nos->value(), 0.8f);
    // "Sound" and "pickups" were not stored above, so their sliders show 0 and not the values that
    // ResetButton() would give.
    EXPECT_FLOAT_EQ(s.SFX->value(), 0.f);
    EXPECT_FLOAT_EQ(s.Pickups->value(), 0.f);
    EXPECT_FLOAT_EQ(s.ControlButtons[1]->transform().localScale().x, 1.2f);
    EXPECT_FALSE(prefs().hasKey("Sound"));  // showing a value stores nothing
}

TEST_F(SettingsControlTest, InTheRunNitroAndPickupsAreStoredAsTheyMoveElsewhereOnlyBySave) {
    for (bool gameplay : {true, false}) {
        SCOPED_TRACE(gameplay);
        // Each pass starts on a restarted engine, then stores 0.5 again, so what the gameplay pass
        // saved cannot satisfy the checks of the second pass.
        restartEngine();
        prefs().setFloat("Nos", 0.5f);
        prefs().setFloat("pickups", 0.5f);
        prefs().setFloat("Sound", 0.5f);
        SettingsControl& s = panel(gameplay);
        s.gameObject().setActive(true);
        s.Nos->setValue(0.9f);
        s.Pickups->setValue(0.2f);
        s.SFX->setValue(0.1f);
        EXPECT_FLOAT_EQ(s.SFXSOund->volume(), 0.1f);
        EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 0.5f);  // heard, not stored
        // With isGameplay set, moving the slider to 0.9 stores 0.9 straight away. Without it the
        // preference keeps the earlier 0.5 until SaveSettings() runs.
        EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), gameplay ? 0.9f : 0.5f);
        EXPECT_FLOAT_EQ(prefs().getFloat("pickups"), gameplay ? 0.2f : 0.5f);
        s.SaveSettings();
        EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), 0.9f);
        EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 0.1f);
    }
    // Music is neither stored nor moved in this test, so its logged value is 0, while the other
    // two lines carry the values set on the sliders.
    EXPECT_TRUE(log_->contains("Music Slider Value =0"));
    EXPECT_TRUE(log_->contains("Sound Slider Value =0.1"));
    EXPECT_TRUE(log_->contains("NOS Slider Value =0.9"));
}

TEST_F(SettingsControlTest, ItsMusicSliderTurnsTheMusicSourceAloneAndResetRestoresTheFirstValues) {
    SettingsControl& s = panel(true);
    s.gameObject().setActive(true);
    // The listener's volume is fixed at 1 before the slider moves, so the check after it shows
    // that only the music source was turned down to 0.25.
    AudioListener::setVolume(1.f);
    s.Music->setValue(0.25f);
    EXPECT_FLOAT_EQ(s.BGMusic->volume(), 0.25f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Music"), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    // A selection made before the reset shows what the reset leaves alone: the four slider values
    // go back, but the control selection stays 2.
    s.ControlSet(2);
    s.ResetButton();
    for (auto [key, v] : {std::pair{"Music", 0.65f}, {"Sound", 0.4f}, {"Nos", 0.5f}, {"pickups", 0.5f}})
        EXPECT_FLOAT_EQ(prefs().getFloat(key), v) << key;
    EXPECT_EQ(GameStats::ControlSelection(), 2);
}

// Holds the selection records that the screens point to. They are members, so they outlast the
// test body, and a test can read a choice back from the record after the screen has written it.
class ScreensTest : public test::GameFixture {
protected:
    ScreensTest() {
        prefs().setInt("FirstTimeEnter", 1);  // no first-launch coins over the test's own
        // The screens reach the game type through Splash::Instance(), so the instance is set by
        // hand before a test presses a play button.
        Splash::_instance = &engine().createObject("Splash").addComponent<Splash>();
    }
    ChallengeSelection courses;
    Gameplay_Missons endless;
    ChapterSelection chapters;
};

TEST_F(ScreensTest, TheChallengeScreenMarksTheChosenCourseAndStartsItsRun) {
    engine().setBuildList({{"UI", [](Scene&) {}}, {"Other", [](Scene&) {}}, {"GamePlay", [](Scene& s) { s.createObject("Run"); }}});
    auto& screen = engine().createObject("Challenges").addComponent<ChallengeManager>();
    screen.challengeSelection = &courses;
    screen.currentCointxt = &engine().createObject("Coins").addComponent<Text>();
    GameObject& loading = engine().createObject("loading");
    loading.setActive(false);
    screen.loading = &loading;
    for (int i = 0; i < 3; ++i) {
        screen.buttons.push_back(&engine().createObject("Course").addComponent<Image>());
        screen.highlighter.push_back(&engine().createObject("Highlight"));
    }
    GameStats::CoinCount(42);
    frames(1);
    EXPECT_EQ(screen.currentCointxt->text, "42");
    // Choosing 2 and then 1 shows that a new choice clears the old mark: afterwards only index 1
    // is yellow and highlighted, and index 2 is white again.
    screen.OnChallengeSelect(2);
    screen.OnChallengeSelect(1);
    EXPECT_EQ(courses.CurrentChallenge, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.buttons[static_cast<std::size_t>(i)]->color,
                  i == 1 ? glm::vec4(1.f, 0.92156863f, 0.015686275f, 1.f) : glm::vec4(1.f));
        EXPECT_EQ(screen.highlighter[static_cast<std::size_t>(i)]->activeSelf(), i == 1);
    }
    // Time is stopped first, so the later check for 1 proves that the play button itself sets the
    // time scale back.
    Time::setTimeScale(0.f);
    screen.PlayBtnClick();
    EXPECT_EQ(Splash::Instance().gametype, Gametype::Challenge);
    EXPECT_TRUE(loading.activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // The run's scene must not be active 0.1 s after the click but must be after a second 0.1 s,
    // which pins the delay between these two moments.
    seconds(0.1);
    EXPECT_NE(engine().activeScene().name(), "GamePlay");
    seconds(0.1);
    EXPECT_EQ(engine().activeScene().name(), "GamePlay");
}

TEST_F(ScreensTest, TheEndlessScreenHidesTheCarsStartsOnTheHighwayAndKeepsTheGameType) {
    GameObject& cars = engine().createObject("cars");
    GameObject& screenObj = engine().createObject("Environments");
    // The screen stays off while its fields are wired, because switching it on hides the cars
    // immediately and needs that pointer to be set.
    screenObj.setActive(false);
    auto& screen = screenObj.addComponent<EndlessManager>();
    screen.endlessSelection = &endless;
    screen.chapterSelection = &chapters;
    screen.cars = &cars;
    screen.currentCointxt = &engine().createObject("Coins").addComponent<Text>();
    screen.loading = &engine().createObject("loading");
    // Starts from chapter 3 so that the reset to 0, the highway, is visible once the screen has
    // been opened.
    chapters.CurrentChapter = 3;
    screenObj.setActive(true);
    EXPECT_FALSE(cars.activeSelf());
    frames(1);
    EXPECT_EQ(EndlessManager::instance.get(), &screen);
    EXPECT_EQ(chapters.CurrentChapter, 0);
    screen.OnEnvSelect(2);
    EXPECT_EQ(chapters.CurrentChapter, 2);
    EXPECT_EQ(endless.environmentNumber, 2);
    // Unlike the challenge screen, which sets its own game type on play, this one must leave the
    // value it finds.
    Splash::Instance().gametype = Gametype::freeMode;
    screen.PlayBtnClick();
    EXPECT_EQ(Splash::Instance().gametype, Gametype::freeMode);
}

TEST(AutoSlideOffsets, ACentredChildFillsTheAreaAndTheEndsAreClamped) {
    struct Case {
        int count, index;
        float offset;
    };
    // A content three times as wide as the scroll area.
    const float W = 3000.f, V = 1000.f;
    // The offset is the child's centre minus half the area, held between 0 and 2000. With 3
    // children of 1000, child 1 gives 1500 - 500 = 1000. With 5 children of 600, child 0 gives 300
    // - 500 = -200, clamped to 0, and child 4 gives 2700 - 500 = 2200, clamped to 2000.
    for (const Case c : {Case{3, 0, 0.f}, Case{3, 1, 1000.f}, Case{3, 2, 2000.f}, Case{5, 0, 0.f}, Case{5, 4, 2000.f},
                         Case{5, 2, 1000.f}}) {
        EXPECT_FLOAT_EQ(AutoSlideScrollView::centredOffset(W, V, c.count, c.index), c.offset) << c.count << "/" << c.index;
    }
}

TEST_F(ScreensTest, ScrollingToAStrangerFallsBackToTheFirstChild) {
    GameObject& canvas = engine().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& view = engine().createObject("View", &canvas.transform());
    view.addComponent<RectTransform>().place(glm::vec2(0.5f), {1000.f, 100.f});
    auto& scroll = view.addComponent<ScrollRect>();
    GameObject& content = engine().createObject("Content", &view.transform());
    auto& rt = content.addComponent<RectTransform>();
    // Anchor and pivot both sit at the left edge, so x is 0 at the start of the list and falls as
    // it scrolls: offset 2000 for child 2 reads as -2000 below.
    rt.place({0.f, 0.5f}, {3000.f, 100.f});
    rt.pivot = {0.f, 0.5f};
    scroll.content = &rt;
    for (int i = 0; i < 3; ++i) engine().createObject("Child", &content.transform()).addComponent<RectTransform>();
    auto& slide = view.addComponent<AutoSlideScrollView>();
    slide.scrollView = &scroll;
    slide.contentTransform = &rt;
    slide.scrollTransform = view.getComponent<RectTransform>();
    frames(1);
    slide.ScrollTo(content.transform().child(2).gameObject());
    seconds(1.1);
    EXPECT_NEAR(rt.anchoredPosition.x, -2000.f, 0.5f);
    GameObject& stranger = engine().createObject("Stranger");
    slide.ScrollTo(stranger);
    seconds(1.1);
    EXPECT_NEAR(rt.anchoredPosition.x, 0.f, 0.5f);
    EXPECT_TRUE(log_->contains("Target object not found in scroll view."));
    EXPECT_TRUE(log_->contains("targer obj =Stranger"));
}

TEST_F(ScreensTest, TheHintArrowWaitsFiveAndAHalfSecondsThenSlidesAndFades) {
    GameObject& canvas = engine().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& arrow = engine().createObject("firstArrow", &canvas.transform());
    auto& rt = arrow.addComponent<RectTransform>();
    auto& img = arrow.addComponent<Image>();
    auto& hint = engine().createObject("Play").addComponent<PlayButtonAnimation>();
    hint.firstArrow = &rt;
    hint.endPos = {100.f, 0.f};
    // Stops just short of the 5.5 s wait, where the arrow must still be in place and fully opaque.
    // The next 0.5 s reaches about 0.4 s into the slide.
    seconds(5.4);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 0.f);
    EXPECT_FLOAT_EQ(img.alpha(), 1.f);
    seconds(0.5);
    EXPECT_GT(rt.anchoredPosition.x, 30.f);
    EXPECT_LT(img.alpha(), 0.8f);
    seconds(0.5);  // past the end of the first slide: it starts over
    // An arrow that stayed at its end position would read 100 here, so a value below 60 shows the
    // restart.
    EXPECT_LT(rt.anchoredPosition.x, 60.f);
}

}  // namespace
}  // namespace rb::game

namespace rb::game {
namespace {

TEST_F(ScreensTest, ChangingTheNameCopiesTheEditedOneIntoTheShownOne) {
    auto& names = engine().createObject("ChangeName").addComponent<ChangeName>();
    auto& before = engine().createObject("nameBefore").addComponent<InputField>();
    // Only the shown field gets a text component, so the test also covers that onNameChange()
    // updates the visible text along with the field's own string.
    before.textComponent = &engine().createObject("Shown").addComponent<Text>();
    auto& after = engine().createObject("nameAfter").addComponent<InputField>();
    names.nameBefore = &before;
    names.nameAfter = &after;
    before.text = "Player";
    after.text = "Speedy";
    names.onNameChange();
    EXPECT_EQ(before.text, "Speedy");
    EXPECT_EQ(before.textComponent->text, "Speedy");
    EXPECT_EQ(after.text, "Speedy");
}

}  // namespace
}  // namespace rb::game
