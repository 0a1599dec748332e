// A gamepad through SDL, as a player holds one: SDL's virtual joystick stands in for the pad, its
// events go through the SDL input backend into the real gameplay scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/audio/vibration.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb {
namespace {

using namespace rb::game;

class Gamepad : public test::GameFixture {
protected:
    Gamepad() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        sdl_ = std::make_unique<SdlInput>(nullptr);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index);
        EXPECT_TRUE(joystick_) << SDL_GetError();

        enablePhysics(scenes::configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(scenes::buildList(data_));
        engine().loadSceneNow(0);
        step(1);
    }
    ~Gamepad() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(0);
        sdl_.reset();
    }

    // Frames as the app runs them: the pad's events into the input state, then the engine.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Input::beginFrame();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) sdl_->handle(ev);
            sdl_->endOfEvents();
            engine().runFrame(kDt);
        }
    }
    void hold(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        step(2);
    }
    void tap(SDL_GameControllerButton b) {
        hold(b, true);
        hold(b, false);
    }
    void stick(float x) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
    }
    float bodyX() const { return MyPlayer::Instance->playerBody->transform().localPosition().x; }
    std::string selected() const {
        GameObject* s = EventSystem::currentSelected();
        return s ? s->name() : "";
    }

    GameData data_;
    std::unique_ptr<SdlInput> sdl_;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(Gamepad, StartsSteersBoostsAndPausesAMissionAndWorksThePausePanel) {
    ASSERT_EQ(Input::gamepadCount(), 1);
    Splash::Instance().gametype = Splash::Gametype::Mission;
    engine().loadSceneAsync(scenes::kGameplayScene);
    step(3);
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.levelDescription->activeInHierarchy());

    // The briefing: the d-pad selects its start button and A presses it.
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(selected(), "LvlDesSkipCallback");
    tap(SDL_CONTROLLER_BUTTON_A);
    step(30);
    ASSERT_TRUE(gm.isGamePlayStart);

    // The stick steers (the automatic scheme drives on by itself), both ways.
    const float x0 = bodyX();
    stick(-1.f);
    step(40);
    const float left = bodyX();
    EXPECT_LT(left, x0 - 2.f);
    stick(1.f);
    step(80);
    EXPECT_GT(bodyX(), left + 4.f);
    stick(0.f);
    step(2);
    // So does the d-pad.
    const float x1 = bodyX();
    hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    step(30);
    hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_LT(bodyX(), x1 - 1.f);
    // The triggers are the accelerator and the brake.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    step(2);
    EXPECT_TRUE(Input::getKey(Key::Down));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    step(2);

    // X presses the nitro button, once the gauge lets it.
    for (auto& fill : gm.boosterfillimage) fill->setFillAmount(1.f);
    gm.boosterNum = 1.f;
    gm.boosterIncrement = 100.f;  // three seconds of nitro
    step(2);
    tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(gm.isBoosterActive);
    // The pad's rumble is the device's vibration: no error with a pad that cannot rumble.
    Vibration::vibrate();

    // Start presses the pause button; the first pause waits a second on the ad panel.
    tap(SDL_CONTROLLER_BUTTON_START);
    step(75);
    ASSERT_TRUE(gm.PausePanel->activeInHierarchy());
    EXPECT_TRUE(gm.isGamePause);

    // On the panel the d-pad moves the selection, shown yellow, and A presses it. The
    // first press takes the button nearest the middle: Resume, under the manual scheme's chooser.
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(selected(), "ResumeBtn");
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(selected(), "ControlSet_1");
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(selected(), "ResumeBtn");
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_EQ(selected(), "ReStartCallBack");
    GameObject* restart = EventSystem::currentSelected();
    EXPECT_EQ(restart->getComponent<Selectable>()->currentTint(), (glm::vec4{1.f, 0.92156863f, 0.015686275f, 1.f}));
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(selected(), "ResumeBtn");
    EXPECT_EQ(restart->getComponent<Selectable>()->currentTint(), glm::vec4(1.f));
    tap(SDL_CONTROLLER_BUTTON_A);
    step(2);
    EXPECT_FALSE(gm.PausePanel->activeInHierarchy());
    EXPECT_FALSE(gm.isGamePause);

    // B is the Back key.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 1);
    step(1);
    EXPECT_TRUE(Input::getKey(Key::Escape));
}

TEST_F(Gamepad, APadUnpluggedAndPluggedAgainIsHeardAgain) {
    ASSERT_EQ(Input::gamepadCount(), 1);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(0);
    step(2);
    EXPECT_EQ(Input::gamepadCount(), 0);
    Vibration::vibrate();  // no pad, no rumble, no error

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    joystick_ = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
    step(2);
    EXPECT_EQ(Input::gamepadCount(), 1);
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 1);
    step(2);
    EXPECT_TRUE(Input::getPadButton(PadButton::Start));
}

// The accelerometer's reading as the game's tilt, on a phone held each way.
TEST(Accelerometer, ReadingBecomesTheTiltOfTheScreensRightEdge) {
    const float g = SDL_STANDARD_GRAVITY;
    struct Case {
        SDL_DisplayOrientation o;
        float reading[3];
        float tilt;
    } cases[] = {
        {SDL_ORIENTATION_PORTRAIT, {0.f, g, 0.f}, 0.f},               // upright
        {SDL_ORIENTATION_PORTRAIT, {-0.5f * g, 0.f, 0.f}, 0.5f},      // right edge down
        {SDL_ORIENTATION_PORTRAIT, {2.f * g, 0.f, 0.f}, -1.f},        // shaken: clamped
        {SDL_ORIENTATION_LANDSCAPE, {0.f, 0.4f * g, 0.f}, 0.4f},
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0.f, 0.4f * g, 0.f}, -0.4f},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {0.3f * g, 0.f, 0.f}, 0.3f},
    };
    for (const Case& c : cases) EXPECT_NEAR(tiltFromAccelerometer(c.reading, c.o), c.tilt, 1e-5f) << c.o;
}

}  // namespace
}  // namespace rb
