/*
 * Checks the player's car by driving it frame by frame through a small built scene and reading
 * back speed, steering, rotation, gears, sounds and logged failures. VehicleScene::build wires up
 * the objects and steps one frame, so the car's own start has run before a test touches the
 * player. Tests then usually set a control scheme, place the car at a speed with drive, hold
 * inputs, step time with frames or seconds, and compare with numbers worked out from the tuning
 * set in build. A few call HandleTilt, onTriggerEnter or LevelEndFunc directly to isolate one
 * step. The case tables reuse one car, so their loops must clear what the previous case left
 * behind.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/audio/sounds_manager.h"
#include "game/drawn_frames.h"
#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/player_gear_system.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/trail.h"

namespace rb::game::test {
namespace {

// A small gameplay scene around the player's car: the run controller with the panels and objects
// the car touches, the sound controller, the gear table, the main camera and the car itself
// (rigid body, body with two trails, car model, wheels, steering wheel).
struct CarOptions {
    bool wheels = true;  // the "tyre" object
};

class VehicleScene : public rb::test::GameFixture {
public:  // the case tables reach into the scene

    GameObject& object(const char* name, Transform* parent = nullptr, bool active = true) {
        // The active state is set before the caller adds components or children, so a panel
        // created inactive is never shown while the scene is being built.
        GameObject& o = engine().createObject(name, parent);
        o.setActive(active);
        return o;
    }

    // Builds the scene; the car's start runs in the first frame.
    void build(const CarOptions& opt = {}) {
        object("Splash").addComponent<Splash>();

        GameObject& gmObj = object("GameManager");
        gm = &gmObj.addComponent<GameManager>();
        gm->setEnabled(false);  // its own run start and frame step are not under test here
        // The panels start hidden because a visible fail, resume, pause or complete panel mutes
        // the engine, which would disturb the audio tests.
        gm->lvlFailPanel = &object("lvlFailPanel", nullptr, false);
        gm->ResumeCounter = &object("ResumeCounter", nullptr, false);
        gm->PausePanel = &object("PausePanel", nullptr, false);
        gm->lvlCompletePanel = &object("lvlCompletePanel", nullptr, false);
        gm->lvlEndImage = &object("lvlEndImage", nullptr, false);
        // These three start active so that the finish tests can see them being switched off.
        gm->dashboardsound = &object("dashboardsound");
        gm->AllgamePlayBtns = &object("AllgamePlayBtns");
        gm->trafficSpwaner = &object("trafficSpwaner");
        gm->PlayerCameras = {&object("PlayerCamera", nullptr, false)};
        gm->GearNitro = {&object("GearNitro0", nullptr, false), &object("GearNitro1", nullptr, false)};
        gmEngine = &object("GmEngine").addComponent<AudioSource>();
        gm->EngineSource = gmEngine;

        GameObject& sndObj = object("SoundsManager");
        sounds = &sndObj.addComponent<SoundsManager>();
        sounds->audioSource = &object("audioSource", &sndObj.transform()).addComponent<AudioSource>();
        soundEngine = &object("EngineSource", &sndObj.transform()).addComponent<AudioSource>();
        sounds->EngineSource = soundEngine;
        sounds->boosterSource = &object("boosterSource", &sndObj.transform()).addComponent<AudioSource>();
        // The clips are silent but separate objects, since oneShotsOf tells sounds apart by clip
        // pointer. Each lasts 0.5 s, which matters when sounding voices are counted.
        sounds->BrakeSound = AudioClip::silence("Brake", 0.5f);
        sounds->carPurchaseSound = AudioClip::silence("Shift", 0.5f);
        sounds->BtnSound = AudioClip::silence("Btn", 0.5f);
        sounds->prefectSound = AudioClip::silence("Perfect", 0.5f);

        gears = &object("Gears").addComponent<PlayerGearSystem>();
        // The middle number of each entry is the speed that belongs to the gear. CurrentGear
        // counts from 0, so gear 1 goes with 40 and the top gear, 5, with 160.
        gears->currentGear = {{1, 10, 0}, {2, 40, 0}, {3, 70, 0}, {4, 100, 0}, {5, 130, 0}, {6, 160, 0}};

        GameObject& camObj = object("MainCamera");
        camObj.setTag("MainCamera");
        camera = &camObj.addComponent<Camera>();

        GameObject& car = object("Car");
        carObj = &car;
        rigid = &car.addComponent<Rigidbody>();
        // The scene has no ground, so with gravity on the car would fall during the longer runs.
        rigid->setUseGravity(false);
        GameObject& bodyObj = object("Body", &car.transform());
        // The player's start finds its parts by tag, so the tags here and on the model, wheels and
        // camera are part of the setup. Changing one makes the lookup fail.
        bodyObj.setTag("body");
        bodyObj.addComponent<BoxCollider>(glm::vec3(2.f, 1.f, 4.f));
        trailL = &object("TrailL", &bodyObj.transform()).addComponent<Trail>();
        trailR = &object("TrailR", &bodyObj.transform()).addComponent<Trail>();
        model = &object("Model", &bodyObj.transform());
        model->setTag("Player");
        steering = &object("Steering", &model->transform());
        // Without this object the tag lookup in start fails halfway, which the lookup test uses.
        // wheel0 then stays null.
        if (opt.wheels) {
            GameObject& w = object("Wheels", &car.transform());
            w.setTag("tyre");
            wheel0 = &object("Wheel0", &w.transform());
            object("Wheel1", &w.transform());
        }
        brakeLights = {Material::create("BrakeL"), Material::create("BrakeR")};

        // The fields can be filled in after the component is added because start does not run
        // until the frame stepped at the end of build.
        player = &car.addComponent<MyPlayer>();
        // With a speedOffset of 10 the ordinary thrust adds 10 per second, about 0.167 per frame
        // at 60 Hz. A returnOffset of 0 lets a car with no input hold its speed, so many tests
        // need no throttle.
        player->minSpeed = 0.f;
        player->maxSpeed = 100.f;
        player->tiltSpeed = 6.f;
        player->speedOffset = 10.f;
        player->returnOffset = 0.f;
        player->zRot = 10.f;
        player->bodyTiltValue = 1.f;
        player->minBoundary = -3.f;
        player->maxBoundary = 3.f;
        player->SteeringMove = steering;
        player->soundManage = sounds;
        player->BrakeLight = brakeLights;
        scheme(1);
        frames(1);
    }

    // In these tests 0 gains speed without input, 1 waits for the throttle and brake controls, and
    // 2 steers by the tilt reading and also gains speed without input.
    void scheme(int s) { prefs().setInt("ControlSelection", s); }

    // Puts the car at a forward speed as if it had driven there last frame.
    void drive(float v) {
        // The physics velocity and the player's own two copies are set together. HandleTilt, for
        // instance, works from vel, so changing the rigid body alone would leave the first
        // steering step on an old speed.
        rigid->setVelocity({0.f, 0.f, v});
        player->vel = {0.f, 0.f, v};
        player->speed = v;
    }
    float vz() const { return rigid->velocity().z; }
    // playerBody is filled in by the player's start, so this can be used only after build.
    GameObject& bodyObject() const { return *player->playerBody; }

    // The record list keeps sounds that have already ended, so the result is a running total for
    // the whole test. Callers that repeat a scenario compare it with an earlier count.
    int oneShotsOf(const AudioSource& src, const std::shared_ptr<AudioClip>& clip) const {
        int n = 0;
        for (const auto& r : src.oneShots()) n += r.clip == clip ? 1 : 0;
        return n;
    }

    // Being a member initialiser, this turns physics on before build can add a rigid body or
    // collider.
    PhysicsWorld& world_ = enablePhysics();
    GameManager* gm = nullptr;
    SoundsManager* sounds = nullptr;
    AudioSource* gmEngine = nullptr;
    AudioSource* soundEngine = nullptr;
    PlayerGearSystem* gears = nullptr;
    Camera* camera = nullptr;
    GameObject* carObj = nullptr;
    Rigidbody* rigid = nullptr;
    Trail* trailL = nullptr;
    Trail* trailR = nullptr;
    GameObject* model = nullptr;
    GameObject* steering = nullptr;
    GameObject* wheel0 = nullptr;
    std::vector<std::shared_ptr<Material>> brakeLights;
    MyPlayer* player = nullptr;
};

class MyPlayerTest : public VehicleScene {
protected:
    // The default scene is built before the test body runs. Tests that need other options, or that
    // examine the build itself, derive from VehicleScene instead.
    void SetUp() override { build(); }
};

// --- forward speed ---------------------------------------------------------------------------

struct FloorCase {
    const char* name;
    int scheme;
    // Runs after the loop has cleared the previous case, so it only switches on what its own case
    // needs.
    std::function<void(MyPlayerTest&)> setup;
    float start;
    float floor;
};

TEST_F(MyPlayerTest, SlowingDownStopsAtItsFloor) {
    const FloorCase cases[] = {
        {"brake", 1, [](MyPlayerTest& t) { t.player->BreakPress(true); }, 40.f, 15.f},
        {"brake key", 0, [](MyPlayerTest&) { Input::setKey(Key::Down, true); }, 40.f, 15.f},
        {"hit slowdown", 1, [](MyPlayerTest& t) { t.player->isHitWithAI = true; }, 120.f, 50.f},
        // The hit outranks a running nitro.
        {"hit under nitro", 1,
         [](MyPlayerTest& t) {
             // Both flags are set at once; if the nitro won, the speed would rise from 120 instead
             // of dropping to 50.
             t.player->isHitWithAI = true;
             t.gm->isBoosterActive = true;
         },
         120.f, 50.f},
        {"manual coast", 1,
         [](MyPlayerTest& t) {
             // The loop does not put these two fields back, so this case has to stay last.
             t.player->returnOffset = 30.f;
             t.player->minSpeed = 20.f;
         },
         25.f, 20.f},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(c.name);
        scheme(c.scheme);
        // The same car serves all the cases, so a brake, hit, nitro or key left on would decide
        // the next case's result.
        player->BreakPress(false);
        player->isHitWithAI = false;
        gm->isBoosterActive = false;
        Input::reset();
        c.setup(*this);
        drive(c.start);
        // Tracking the lowest speed over 2 s catches a dip below the floor that later recovers.
        // The hit case would show one: 70 x 120 / 60 takes 140 off in the first frame, which
        // without the limit leaves -20.
        float lowest = c.start;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            lowest = std::min(lowest, vz());
        }
        EXPECT_GE(lowest, c.floor);
        EXPECT_FLOAT_EQ(vz(), c.floor);
        EXPECT_FLOAT_EQ(player->speed, c.floor);
    }
}

struct CapCase {
    const char* name;
    int scheme;
    std::function<void(MyPlayerTest&)> setup;
    float start;
    float after;  // forward speed after one frame
};

// One frame is enough to see the cap. Tilt thrust takes 149.9 to 150.07 and the nitro takes 149 to
// 150.33, and both must end at 150. Below the cap the plain gain shows: 50 becomes 50.167 in the
// automatic scheme and 60 becomes 61.33 under nitro.
TEST_F(MyPlayerTest, SpeedingUpIsCappedInTheFrameItRuns) {
    const CapCase cases[] = {
        // A car faster than its top speed (after a nitro or tilt thrust) drops to it at once.
        {"throttle", 1, [](MyPlayerTest& t) { t.player->SpeedCar(true); }, 140.f, 100.f},
        {"throttle key", 1, [](MyPlayerTest&) { Input::setKey(Key::Up, true); }, 140.f, 100.f},
        {"automatic scheme", 0, [](MyPlayerTest&) {}, 140.f, 100.f},
        {"automatic scheme below the cap", 0, [](MyPlayerTest&) {}, 50.f, 50.f + 10.f * kDt},
        {"tilt thrust", 2, [](MyPlayerTest&) {}, 149.9f, 150.f},
        // Tilt players gain speed past the car's top speed without touching the throttle.
        {"tilt thrust above top speed", 2, [](MyPlayerTest&) {}, 120.f, 120.f + 10.f * kDt},
        {"nitro", 1, [](MyPlayerTest& t) { t.gm->isBoosterActive = true; }, 149.f, 150.f},
        {"nitro", 1, [](MyPlayerTest& t) { t.gm->isBoosterActive = true; }, 60.f, 60.f + 80.f * kDt},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        scheme(c.scheme);
        player->SpeedCar(false);
        gm->isBoosterActive = false;
        Input::reset();
        // A frame may shift the car up, and from gear five the thrust is far smaller, so a gear
        // carried over from earlier cases would change the expected gain.
        player->CurrentGear = 0;
        c.setup(*this);
        drive(c.start);
        frames(1);
        EXPECT_NEAR(vz(), c.after, 1e-3f);
    }
}

TEST_F(MyPlayerTest, FromGearFiveTheThrustIsHalfAUnitPerSecond) {
    player->SpeedCar(true);
    // The top speed is raised so that the cap does not hide the gain. The speed of 200 is above
    // gear five's 160, so the car does not shift down either. The expected gain is 0.0083, against
    // 0.167 with the ordinary thrust.
    player->maxSpeed = 300.f;
    player->CurrentGear = 5;
    drive(200.f);
    frames(1);
    EXPECT_NEAR(vz(), 200.f + 0.5f * kDt, 1e-3f);
}

TEST_F(MyPlayerTest, TheNitroOverridesTheBrake) {
    player->BreakPress(true);
    gm->isBoosterActive = true;
    camera->fieldOfView = 60.f;
    drive(60.f);
    frames(1);
    EXPECT_NEAR(vz(), 60.f + 80.f * kDt, 1e-3f);
    // The brake timer still at zero shows that the brake step was skipped, not just outweighed by
    // the thrust.
    EXPECT_FLOAT_EQ(player->breaktimer, 0.f);
    // The view widens by 20 x 5 / 60, about 1.67 degrees in one frame.
    EXPECT_NEAR(camera->fieldOfView, 60.f + 20.f * 5.f * kDt, 1e-4f);
    // Once the nitro ends the brake bites again.
    gm->isBoosterActive = false;
    // The car enters this frame at 61.33, so ending below 60 takes real braking of more than 1.33;
    // merely losing the nitro's thrust would not do it.
    frames(1);
    EXPECT_LT(vz(), 60.f);
    EXPECT_FLOAT_EQ(player->breaktimer, 0.1f);
}

// The car's per-frame tuning holds at 60 Hz; at 30, 144 or 240 Hz a brake hold must take off
// the same speed, pitch the car as far and sound as late in seconds.
TEST_F(MyPlayerTest, ABrakeHoldDoesTheSameInSecondsAtEveryFrameRate) {
    struct Seen {
        float speed, pitch;
        int soundsEarly, soundsLate;
    };
    // Runs one brake hold from a fully reset state, so that holds at different frame rates can be
    // compared. It clears the timer, the latch that stops the sound repeating, and the model's
    // rotation.
    auto hold = [&](float dt) {
        Input::reset();
        player->BreakPress(false);
        player->breaktimer = 0.f;
        player->brakeOneTime = false;
        model->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // With this counter the camera-dependent lean also acts on the car model, the object whose
        // rotation is measured below, and not on the body.
        gm->cameraCounter = 1;
        drive(95.f);
        const int before = oneShotsOf(*sounds->audioSource, sounds->BrakeSound);
        player->BreakPress(true);
        // The brake timer gains 0.1 per 60 Hz frame and the sound waits until it has reached about
        // 1. After 0.1 s it stands near 0.6, so no sound is due; after 0.4 s in all it is well
        // past.
        seconds(0.1, dt);
        const int early = oneShotsOf(*sounds->audioSource, sounds->BrakeSound) - before;
        seconds(0.3, dt);
        const int late = oneShotsOf(*sounds->audioSource, sounds->BrakeSound) - before;
        const float pitch = glm::degrees(glm::angle(model->transform().localRotation()));
        return Seen{vz(), pitch, early, late};
    };
    const Seen at60 = hold(kDt);
    ASSERT_LT(at60.speed, 70.f);  // the hold bites well before the floor of 15
    ASSERT_GT(at60.speed, 40.f);
    for (float hz : {30.f, 144.f, 240.f}) {
        SCOPED_TRACE(hz);
        const Seen seen = hold(1.f / hz);
        // The tolerance allows for the different step sizes but not for braking by frame count. At
        // 30 Hz the hold has 12 frames instead of 24, so per-frame braking would lose roughly half
        // as much speed, a gap of over 12.
        EXPECT_NEAR(seen.speed, at60.speed, 2.5f);
        EXPECT_NEAR(seen.pitch, at60.pitch, 0.5f);
        EXPECT_EQ(seen.soundsEarly, 0);
        EXPECT_EQ(seen.soundsLate, 1);
    }
}

TEST_F(MyPlayerTest, AStoppedOrCrawlingGameClockDoesNotBrake) {
    for (float scale : {0.f, 0.0001f}) {
        SCOPED_TRACE(scale);
        player->breaktimer = 0.f;
        drive(95.f);
        player->BreakPress(true);
        // At a scale of 0.0001 the 120 frames amount to 0.0002 s of game time. A timer that
        // counted frames would reach 12 here, so the limit of 1 below tells the two apart.
        Time::setTimeScale(scale);
        frames(120);
        Time::setTimeScale(1.f);
        EXPECT_NEAR(vz(), 95.f, 0.05f);
        EXPECT_LT(player->breaktimer, 1.f);
    }
}

TEST_F(MyPlayerTest, TheThrottleWidensTheViewAfterTheSameTimeAtEveryFrameRate) {
    player->SpeedCar(true);
    for (float hz : {30.f, 60.f, 240.f}) {
        SCOPED_TRACE(hz);
        player->timer = 0.f;
        camera->fieldOfView = 50.f;
        drive(50.f);
        // No frame count could pass at all three rates: at 240 Hz the view must still be unchanged
        // after 24 frames, while at 30 Hz it must have widened after 9.
        seconds(0.1, 1.f / hz);
        EXPECT_FLOAT_EQ(camera->fieldOfView, 50.f);
        seconds(0.2, 1.f / hz);
        EXPECT_GT(camera->fieldOfView, 50.5f);
    }
}

TEST_F(MyPlayerTest, BrakingLightsAndDimsEveryBrakeLight) {
    // No frame is stepped in this test, so BreakPress itself must switch the lights. The Down key,
    // in contrast, is noticed during a frame.
    player->BreakPress(true);
    EXPECT_TRUE(player->isBreakPress);
    for (auto& m : brakeLights) EXPECT_TRUE(m->isKeywordEnabled("_EMISSION"));
    player->BreakPress(false);
    EXPECT_FALSE(player->isBreakPress);
    for (auto& m : brakeLights) EXPECT_FALSE(m->isKeywordEnabled("_EMISSION"));
}

// The keyboard's Down brakes the car like the BRAKE control, and lights the brake lights alike.
TEST_F(MyPlayerTest, BrakingWithTheDownKeyLightsTheBrakeLightsUntilItIsLetGo) {
    drive(60.f);
    Input::setKey(Key::Down, true);
    frames(1);
    EXPECT_LT(vz(), 60.f) << "the key brakes";
    for (auto& m : brakeLights) EXPECT_TRUE(m->isKeywordEnabled("_EMISSION"));
    Input::setKey(Key::Down, false);
    frames(1);
    for (auto& m : brakeLights) EXPECT_FALSE(m->isKeywordEnabled("_EMISSION"));
    // The control and the key together: the lights stay while either still holds.
    player->BreakPress(true);
    Input::setKey(Key::Down, true);
    frames(1);
    // Letting go of the control while the key is down is the case where one source could wrongly
    // dim the lights for both.
    player->BreakPress(false);
    frames(1);
    for (auto& m : brakeLights) EXPECT_TRUE(m->isKeywordEnabled("_EMISSION"));
    Input::setKey(Key::Down, false);
    frames(1);
    for (auto& m : brakeLights) EXPECT_FALSE(m->isKeywordEnabled("_EMISSION"));
}

TEST_F(MyPlayerTest, WrittenSpeedTurnsEveryWheelWhenFramesAreDrawn) {
    drive(30.f);
    const glm::quat before = wheel0->transform().localRotation();
    frames(1);
    EXPECT_EQ(wheel0->transform().localRotation(), before);  // headless: nobody sees them turn
    // While this object exists, frames count as drawn and the wheels turn. At speed 30 and 60 Hz
    // they turn 30 degrees in one frame.
    DrawnFrames drawn;
    frames(1);
    const glm::quat expected = before * Transform::euler({30.f, 0.f, 0.f});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of comparing the components.
    EXPECT_NEAR(std::abs(glm::dot(wheel0->transform().localRotation(), expected)), 1.f, 1e-5f);
}

TEST_F(MyPlayerTest, WheelsTurnBySecondsNotByFrames) {
    DrawnFrames drawn;
    for (float hz : {30.f, 120.f}) {
        SCOPED_TRACE(hz);
        drive(30.f);
        const glm::quat before = wheel0->transform().localRotation();
        frames(1, 1.f / hz);
        // The turn scales with the frame's length: 60 degrees in one frame at 30 Hz and 15 degrees
        // at 120 Hz.
        const glm::quat expected = before * Transform::euler({30.f * 60.f / hz, 0.f, 0.f});
        EXPECT_NEAR(std::abs(glm::dot(wheel0->transform().localRotation(), expected)), 1.f, 1e-5f);
    }
}

// --- steering --------------------------------------------------------------------------------

TEST_F(MyPlayerTest, ButtonSteeringEasesWithTheSpeedUpToTen) {
    struct Case {
        float speed;
        // Size of the direction expected after one frame from straight ahead.
        float fraction;
    };
    // The step is the frame time x the speed, with the speed counted up to 10, divided by 3.
    // Speeds 40 and 10 both give 0.0556, 6 gives 0.0333, and a standing car gives nothing.
    const Case cases[] = {{40.f, kDt * 10.f / 3.f}, {10.f, kDt * 10.f / 3.f}, {6.f, kDt * 6.f / 3.f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        for (int side : {-1, 1}) {
            SCOPED_TRACE(testing::Message() << "speed " << c.speed << " side " << side);
            player->direction = 0.f;
            // Both buttons are written each time, so the side tested before is released. That
            // matters because left wins when both are held.
            player->LeftClick(side < 0);
            player->RightClick(side > 0);
            drive(c.speed);
            frames(1);
            EXPECT_NEAR(player->direction, side * c.fraction, 1e-6f);
        }
    }
}

TEST_F(MyPlayerTest, AStandingCarDoesNotSteer) {
    player->LeftClick(true);
    drive(0.f);
    // The steering step is proportional to the speed, so even a full second of holding the button
    // must add up to nothing.
    frames(60);
    EXPECT_FLOAT_EQ(player->direction, 0.f);
    EXPECT_FLOAT_EQ(bodyObject().transform().localPosition().x, 0.f);
}

TEST_F(MyPlayerTest, LeftWinsWhenBothAreHeld) {
    player->LeftClick(true);
    player->RightClick(true);
    drive(30.f);
    frames(1);
    EXPECT_LT(player->direction, 0.f);
}

TEST_F(MyPlayerTest, LettingGoEasesTheSteeringBack) {
    player->direction = 0.5f;
    drive(30.f);
    frames(1);
    // One frame takes off 8 / 60 of the steering, so 0.5 becomes 0.4333. With no button held the
    // trails are off as well.
    EXPECT_NEAR(player->direction, 0.5f * (1.f - 8.f * kDt), 1e-5f);
    EXPECT_FALSE(trailL->emitting);
    EXPECT_FALSE(trailR->emitting);
}

TEST_F(MyPlayerTest, SteeringCapsTheSpeedTheHitSlowdownSees) {
    // Unsteered, 70 x 120 x dt takes the car straight to the floor of 50; steered, the formula
    // sees 10.
    player->isHitWithAI = true;
    player->LeftClick(true);
    drive(120.f);
    frames(1);
    // This takes 11.67 off and leaves 108.33, far above the floor of 50, so the limit cannot hide
    // the size of the step.
    EXPECT_NEAR(vz(), 120.f - 70.f * 10.f * kDt, 1e-3f);
}

TEST_F(MyPlayerTest, TiltReadingHasADeadZoneAndIsClamped) {
    struct Case {
        float reading;
        float direction;
    };
    // The edge of the dead zone belongs to it: 0.005 on either side gives no steering, while 0.006
    // passes through unchanged. Readings beyond 1 in size are cut to 1, keeping their sign.
    const Case cases[] = {{0.004f, 0.f}, {0.005f, 0.f}, {-0.005f, 0.f}, {0.006f, 0.006f},
                          {-0.5f, -0.5f}, {1.7f, 1.f},  {-3.f, -1.f}};
    scheme(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        // Put back to the middle for each case, because reaching a side limit sets the direction
        // to zero and would spoil the reading.
        bodyObject().transform().setLocalPosition(glm::vec3(0.f));
        player->direction = 0.f;
        Input::setAccelerationX(c.reading);
        drive(1.f / kDt);  // the easing fraction dt x speed is then 1: direction takes the reading
        frames(1);
        EXPECT_FLOAT_EQ(player->direction, c.direction);
    }
}

TEST_F(MyPlayerTest, TiltMovesTheBodyWithBothGains) {
    scheme(2);
    Input::setAccelerationX(1.f);
    drive(1.f / kDt);
    frames(1);
    // 2.2 in the steering step, then 1 in the lateral step, both at full steering.
    EXPECT_NEAR(bodyObject().transform().localPosition().x, kDt * 6.f * 3.2f, 1e-5f);
}

TEST_F(MyPlayerTest, AHitHandsTiltPlayersTheButtons) {
    scheme(2);
    player->isHitWithAI = true;
    // The reading asks for full right and the button for left, so the sign of the direction tells
    // which input was used.
    Input::setAccelerationX(1.f);
    player->LeftClick(true);
    drive(120.f);
    frames(1);
    EXPECT_LT(player->direction, 0.f);
}

// --- lateral move and lean -------------------------------------------------------------------

TEST_F(MyPlayerTest, LateralMoveStaysBetweenTheLimits) {
    struct Case {
        const char* name;
        bool tilt;  // NewHandleTilt (gain 2.2) instead of HandleTilt
        float x, direction, vz;
        // The direction matters as much as the position, since touching a limit must also cancel
        // the steering.
        float endX, endDirection;
    };
    // Sideways travel in one frame at full steering, 0.1. From 2.95 it would reach 3.05 and is
    // held at 3; the tilt gain would take -2.9 to -3.12 and is held at -3. Below a forward speed
    // of 1 the move shrinks with the speed, so 0.5 gives 0.05.
    const float step = kDt * 6.f;
    const Case cases[] = {
        {"moves at once", false, 0.f, 1.f, 5.f, step, 1.f},
        {"tilt gain", true, 0.f, 1.f, 5.f, 2.2f * step, 1.f},
        {"slow car blends", false, 0.f, 1.f, 0.5f, 0.5f * step, 1.f},
        {"standing car", false, 0.f, 1.f, 0.f, 0.f, 1.f},
        {"reaches the right limit", false, 2.95f, 1.f, 5.f, 3.f, 0.f},
        {"reaches the left limit", true, -2.9f, -1.f, 5.f, -3.f, 0.f},
        {"resting on the limit", false, 3.f, 0.f, 5.f, 3.f, 0.f},
        // What is left of an eased-out steer still touches the limit.
        {"a trace of steering at the limit", false, 3.f, 1e-9f, 5.f, 3.f, 0.f},
        {"steering away from the limit", false, 3.f, -1.f, 5.f, 3.f - step, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bodyObject().transform().setLocalPosition({c.x, 0.f, 0.f});
        player->direction = c.direction;
        // No frame is stepped here, so only the method called below changes the position, and it
        // takes the forward speed from vel.
        player->vel = {0.f, 0.f, c.vz};
        if (c.tilt)
            player->NewHandleTilt();
        else
            player->HandleTilt();
        EXPECT_NEAR(bodyObject().transform().localPosition().x, c.endX, 1e-5f);
        EXPECT_FLOAT_EQ(player->direction, c.endDirection);
    }
}

TEST_F(MyPlayerTest, HoldingADirectionAtTheLimitPushesNoFurther) {
    player->RightClick(true);
    drive(40.f);
    frames(300);
    EXPECT_FLOAT_EQ(bodyObject().transform().localPosition().x, 3.f);
    // The button is still held, so steering tries to build up again in each frame. Checking frame
    // by frame would show the body jittering at the limit or a direction left over.
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_FLOAT_EQ(bodyObject().transform().localPosition().x, 3.f);
        EXPECT_FLOAT_EQ(player->direction, 0.f);
    }
}

TEST_F(MyPlayerTest, TheLeanFollowsTheShownCamera) {
    struct Case {
        int cameraCounter;
        bool onBody;  // else on the car model
        glm::vec3 euler;
        // Share of the way to the target rotation covered in one call.
        float by;
    };
    // The targets scale with the direction, so at half steering counter 2 aims for 10 degrees of
    // yaw and 7.5 of roll. Using a value other than 1 shows that the scaling is applied.
    const float d = 0.5f;
    const Case cases[] = {
        {0, true, {0.f, 10.f * d, 0.f}, 0.095f},
        {2, true, {0.f, 20.f * d, 15.f * d}, 0.19f},
        {1, false, {1.2f * d, 10.f * d, 2.5f * d}, 0.57f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraCounter);
        gm->cameraCounter = c.cameraCounter;
        bodyObject().transform().setLocalPosition(glm::vec3(0.f));
        bodyObject().transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        model->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        player->direction = d;
        player->vel = {0.f, 0.f, 5.f};
        player->HandleTilt();
        // The lean is a straight blend of the quaternion components followed by normalising, not a
        // spherical one. It starts from no rotation because both objects were reset above.
        const glm::quat expected =
            glm::normalize(glm::quat(1.f, 0.f, 0.f, 0.f) * (1.f - c.by) + Transform::euler(c.euler) * c.by);
        GameObject& leaning = c.onBody ? bodyObject() : *model;
        GameObject& still = c.onBody ? *model : bodyObject();
        EXPECT_NEAR(std::abs(glm::dot(leaning.transform().localRotation(), expected)), 1.f, 1e-6f);
        // A unit quaternion with w of 1 is no rotation, so the object not chosen by the camera
        // counter has stayed untouched.
        EXPECT_FLOAT_EQ(still.transform().localRotation().w, 1.f);
    }
    // Any other counter: no lean at all.
    gm->cameraCounter = 7;
    bodyObject().transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    model->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    player->HandleTilt();
    EXPECT_FLOAT_EQ(bodyObject().transform().localRotation().w, 1.f);
    EXPECT_FLOAT_EQ(model->transform().localRotation().w, 1.f);
}

// --- gears and engine pitch ------------------------------------------------------------------

TEST_F(MyPlayerTest, GearShiftsOneStepPerFrame) {
    struct Case {
        const char* name;
        int gear;
        float speed;
        bool nitro;
        int after;
    };
    // Table: 10, 40, 70, 100, 130, 160.
    const Case cases[] = {
        {"up", 0, 45.f, false, 1},
        {"up needs more than the threshold", 0, 40.f, false, 0},
        {"at its own threshold", 1, 40.f, false, 1},
        {"down", 1, 39.f, false, 0},
        {"gear 0 never down", 0, 5.f, false, 0},
        {"top gear never up", 5, 250.f, false, 5},
        {"far too fast still one up", 0, 150.f, false, 1},
        {"far too slow still one down", 4, 20.f, false, 3},
        {"nitro holds up-shifts", 0, 45.f, true, 0},
        {"nitro lets down-shifts through", 3, 20.f, true, 2},
    };
    // Each case gets exactly one frame, which limits it to one shift. At 150 the speed is past
    // gear four's 130, yet gear 0 only goes to 1. At 40 the car neither leaves gear 0 nor drops
    // out of gear 1, so it does not hunt between the two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->CurrentGear = c.gear;
        gm->isBoosterActive = c.nitro;
        drive(c.speed);
        frames(1);
        EXPECT_EQ(player->CurrentGear, c.after);
    }
    // The player logs failed steps with this word, so this also rules out a failed table lookup,
    // for instance for a gear above the top one.
    EXPECT_FALSE(log_->containsSubstring("Failed"));
}

TEST_F(MyPlayerTest, AnUpShiftFlashesPlaysAndRaisesThePitchCeiling) {
    prefs().setInt("CurrentCar", 1);
    drive(45.f);
    frames(1);
    EXPECT_EQ(player->CurrentGear, 1);
    // One up-shift adds 0.035 to the base of 0.5, and the sound multiplier is set to 0.15 times
    // the new gear.
    EXPECT_FLOAT_EQ(player->speedpitch, 0.535f);
    EXPECT_FLOAT_EQ(player->soundMultipler, 0.15f);
    EXPECT_TRUE(player->isGearChangedCompleted);
    EXPECT_FLOAT_EQ(player->audioLerp, 6.f);
    EXPECT_TRUE(gm->GearNitro[1]->activeSelf());
    EXPECT_FALSE(gm->GearNitro[0]->activeSelf());
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->carPurchaseSound), 1);

    // The checks at 0.2 s and 0.3 s bracket the 0.25 s for which a shift counts as running. The
    // gear display stays up longer and must be gone by 1.05 s.
    seconds(0.2);
    EXPECT_TRUE(player->isGearChangedCompleted);
    seconds(0.1);
    EXPECT_FALSE(player->isGearChangedCompleted);
    EXPECT_FLOAT_EQ(player->audioLerp, 8.f);
    EXPECT_TRUE(gm->GearNitro[1]->activeSelf());
    seconds(0.75);
    EXPECT_FALSE(gm->GearNitro[1]->activeSelf());
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->carPurchaseSound), 1);
}

TEST_F(MyPlayerTest, ThePitchCeilingGrowsWithUpShiftsAndNeverFalls) {
    drive(115.f);
    // Three shifts need three frames. The two spare frames show that the car stays in gear 3 at
    // 115.
    frames(5);  // 0 -> 1 -> 2 -> 3, and 130 is not reached
    EXPECT_EQ(player->CurrentGear, 3);
    EXPECT_NEAR(player->speedpitch, 0.5f + 3 * 0.035f, 1e-6f);
    EXPECT_FLOAT_EQ(player->soundMultipler, 0.45f);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->carPurchaseSound), 3);

    // Shifting back down to gear 0 must leave the ceiling at 0.605 and play no further shift
    // sound.
    drive(20.f);
    frames(4);
    EXPECT_EQ(player->CurrentGear, 0);
    EXPECT_NEAR(player->speedpitch, 0.5f + 3 * 0.035f, 1e-6f);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->carPurchaseSound), 3);
}

TEST_F(MyPlayerTest, ThePitchRisesUnderThrottleExceptRightAfterAShift) {
    player->SpeedCar(true);
    drive(20.f);
    const float p0 = player->pitch;
    frames(1);
    const float sm = player->soundMultipler;
    // At 20 no shift happens, so the multiplier has only grown by 0.1 / 60. The pitch then closes
    // 6 / 60, a tenth, of its gap to that new value, which is why the multiplier is read after the
    // frame.
    EXPECT_NEAR(sm, 0.1f * kDt, 1e-7f);
    EXPECT_NEAR(player->pitch, p0 + (sm - p0) * 6.f * kDt, 1e-7f);

    drive(45.f);  // up-shift: the rise pauses for 0.25 s
    frames(1);
    // Read after the frame that shifts, so what follows is the pause alone. Ten frames, 0.167 s,
    // lie inside the 0.25 s; the further 0.25 s goes past its end.
    const float held = player->pitch;
    frames(10);
    EXPECT_FLOAT_EQ(player->pitch, held);
    seconds(0.25);
    EXPECT_GT(player->pitch, held);
}

// --- sounds ----------------------------------------------------------------------------------

TEST_F(MyPlayerTest, TheBrakeSoundPlaysOncePerHold) {
    drive(60.f);
    player->BreakPress(true);
    frames(9);  // breaktimer 0.9
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 0);
    // Eleven frames bring the timer to about 1.1, so the result does not depend on whether ten
    // float steps of 0.1 land just below or just above 1.
    frames(2);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 1);
    frames(60);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 1);

    // A frame of manual coasting clears it; the next hold plays again.
    player->BreakPress(false);
    frames(1);
    player->BreakPress(true);
    frames(11);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 2);
}

TEST_F(MyPlayerTest, TheTiltCoastDoesNotClearTheBrakeSound) {
    scheme(2);
    drive(60.f);
    player->BreakPress(true);
    frames(11);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 1);
    player->BreakPress(false);
    frames(1);
    player->BreakPress(true);
    // Thirty frames are far more than the eleven a fresh hold needs, so silence here means the
    // latch from the first sound is still set.
    frames(30);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 1);
    // The throttle does clear it.
    player->BreakPress(false);
    player->SpeedCar(true);
    frames(1);
    player->SpeedCar(false);
    player->BreakPress(true);
    frames(11);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 2);
}

TEST_F(MyPlayerTest, AHitPlaysTheBrakeSoundAtOnceAndOnlyOnce) {
    drive(120.f);
    player->isHitWithAI = true;
    frames(1);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 1);
    // The hit sets the same latch as the brake, so a long brake hold straight after it stays
    // silent.
    player->BreakPress(true);
    frames(30);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BrakeSound), 1);
}

TEST_F(MyPlayerTest, TheEngineIsMutedEveryFrameWhileAPanelShows) {
    GameObject* panels[] = {gm->lvlFailPanel.get(), gm->ResumeCounter.get(), gm->PausePanel.get(),
                            gm->lvlCompletePanel.get()};
    drive(30.f);
    for (GameObject* panel : panels) {
        SCOPED_TRACE(panel->name());
        panel->setActive(true);
        for (int i = 0; i < 3; ++i) {
            // Unmuting before each frame shows that the mute is applied again every time and not
            // just when the panel opens.
            gmEngine->setMute(false);
            frames(1);
            EXPECT_TRUE(gmEngine->mute());
        }
        panel->setActive(false);
    }
    gmEngine->setMute(true);
    // Two sources are involved: the run controller's engine source carries the mute, while the
    // sound controller's carries the pitch. A known pitch is set first so that the copy made in
    // the frame can be seen.
    soundEngine->setPitch(1.f);
    frames(1);
    EXPECT_FALSE(gmEngine->mute());
    EXPECT_FLOAT_EQ(soundEngine->pitch(), player->pitch);
}

// --- failures --------------------------------------------------------------------------------

TEST_F(MyPlayerTest, AMissingObjectAbandonsTheRestOfTheFrameAndLogs) {
    engine().destroy(*gm->PausePanel);
    frames(1);  // destroying waits for the frame's end
    player->SpeedCar(true);
    drive(20.f);
    frames(3);
    const std::string line = "The object has been destroyed but you are still trying to access it.Failed";
    // One line per frame shows that the failure is caught each time and the next frame tries
    // again. The frame that carried out the destruction adds none, since the object still existed
    // while it ran.
    EXPECT_EQ(log_->count(line), 3);
    // The part of each frame before the engine audio still ran.
    EXPECT_NEAR(vz(), 20.f + 3 * 10.f * kDt, 1e-3f);
    EXPECT_NEAR(player->speed, vz(), 1e-4f);
}

TEST_F(MyPlayerTest, GameOverOrCompleteStopsTheCar) {
    for (bool over : {true, false}) {
        gm->isGameOver = over;
        gm->isGameComplete = !over;
        // Throttle and steering are held on purpose, so the zeros below show that input is ignored
        // once the run is over.
        player->SpeedCar(true);
        player->LeftClick(true);
        drive(50.f);
        player->direction = 0.f;
        frames(5);
        // Nothing is driven any more, and the car no longer rolls on under the result panel.
        EXPECT_FLOAT_EQ(vz(), 0.f);
        EXPECT_FLOAT_EQ(player->speed, 0.f);
        EXPECT_FLOAT_EQ(player->direction, 0.f);
    }
}

// Has no SetUp, so each test calls build itself and can choose its options or inspect what start
// did.
class MyPlayerLookupTest : public VehicleScene {};

TEST_F(MyPlayerLookupTest, AMissingLookupLogsAndLeavesTheRestUnset) {
    build({.wheels = false});
    EXPECT_TRUE(log_->contains("No active object is tagged \"tyre\"."));
    // Start looks up the body, the car model and the run controller before the wheels, so those
    // are set. The lookups after the wheels are abandoned, which leaves even the rigid body unset
    // although the car has one.
    EXPECT_TRUE(player->playerBody);
    EXPECT_TRUE(player->BodyCar);
    EXPECT_TRUE(player->localgamemanger);
    EXPECT_FALSE(player->wheels);
    EXPECT_FALSE(player->rigidbody);
    EXPECT_FALSE(player->cam);
    EXPECT_FALSE(player->trails[0]);
}

TEST_F(MyPlayerLookupTest, StartFindsTheTaggedParts) {
    build();
    EXPECT_EQ(player->playerBody.get(), &bodyObject());
    EXPECT_EQ(player->BodyCar.get(), model);
    EXPECT_EQ(player->rigidbody.get(), rigid);
    EXPECT_EQ(player->cam.get(), camera);
    EXPECT_EQ(player->trails[0].get(), trailL);
    EXPECT_EQ(player->trails[1].get(), trailR);
    EXPECT_EQ(MyPlayer::Instance.get(), player);
    EXPECT_FALSE(log_->containsSubstring("tagged"));
}

TEST_F(MyPlayerLookupTest, TheSteeringWheelRestsOnItsQuaternionY) {
    build();
    // steeringRot is read from the wheel's rotation at start; a turned wheel gives its q.y.
    steering->transform().setLocalRotation(Transform::euler({0.f, 40.f, 0.f}));
    // Build has already run start once with the wheel straight, so it is called again to read the
    // turned wheel. For 40 degrees of yaw q.y is the sine of 20 degrees, about 0.342.
    player->start();
    EXPECT_FLOAT_EQ(player->steeringRot, Transform::euler({0.f, 40.f, 0.f}).y);
    // Full left steering aims the wheel at steeringRot - 180 degrees of yaw.
    player->LeftClick(true);
    player->direction = -1.f;
    drive(30.f);
    // Straightened again so that the blend below starts from a known rotation. steeringRot keeps
    // the value read at start.
    steering->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    frames(1);
    const glm::quat aim = Transform::euler({0.f, player->steeringRot + 180.f * player->direction, 0.f});
    // One frame covers 4 / 60 of the way to the aim. The aim is negated when the dot product is
    // negative, because otherwise the blend would go the long way round.
    const glm::quat expected = glm::normalize(glm::quat(1.f, 0.f, 0.f, 0.f) * (1.f - 4.f * kDt) +
                                              (glm::dot(glm::quat(1.f, 0.f, 0.f, 0.f), aim) < 0 ? -aim : aim) *
                                                  (4.f * kDt));
    EXPECT_NEAR(std::abs(glm::dot(steering->transform().localRotation(), expected)), 1.f, 1e-6f);
}

// --- finish line -----------------------------------------------------------------------------

class FinishLineTest : public MyPlayerTest {
protected:
    // Places a finish line across the road 30 units ahead. It is a trigger, so the car drives
    // through it and does not bump into it. The tag decides whether the player takes it for the
    // finish; the object's name stays the same.
    Collider& finish(const char* tag = "EndPoint") {
        GameObject& end = object("Finish");
        end.setTag(tag);
        end.transform().setPosition({0.f, 0.f, 30.f});
        auto& box = end.addComponent<BoxCollider>(glm::vec3(20.f, 5.f, 1.f));
        box.setIsTrigger(true);
        return box;
    }
};

TEST_F(FinishLineTest, DrivingThroughTheFinishEndsTheRunTwoSecondsLater) {
    finish();
    player->SpeedCar(true);
    drive(60.f);
    sounds->audioSource->playOneShot(AudioClip::silence("Crash", 5.f));  // still sounding at the line
    int frame = 0;
    // At 60 units per second the car needs about half a second to get there. The limit of 120
    // frames makes a missed trigger end in a failed assertion and not in an endless loop.
    while (!player->isEndOneTime && frame < 120) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(player->isEndOneTime);
    EXPECT_GT(carObj->transform().position().z, 20.f);  // the body's front met the line
    EXPECT_FALSE(gm->isGamePlayStart);
    EXPECT_TRUE(gm->lvlEndImage->activeSelf());
    EXPECT_TRUE(sounds->boosterSource->mute());
    EXPECT_FALSE(gm->dashboardsound->activeSelf());
    EXPECT_FALSE(gm->AllgamePlayBtns->activeSelf());
    EXPECT_FALSE(gm->trafficSpwaner->activeSelf());
    EXPECT_TRUE(gm->isMsgCallOff);
    // The effects are cut and the fanfare is heard over them.
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->BtnSound), 1);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->prefectSound), 1);
    for (const OneShotRecord& r : sounds->audioSource->oneShots())
        if (r.clip == sounds->BtnSound || r.clip == sounds->prefectSound) {
            EXPECT_FALSE(r.muted);
        }
    // The crash clip lasts 5 s and would still be sounding, which would make three voices. Two
    // means it was cut and only the button and finish sounds remain.
    EXPECT_EQ(sounds->audioSource->voicesSounding(), 2u);

    // The car keeps driving until the end.
    const float z = carObj->transform().position().z;
    // The checks at 1.9 s and 2.05 s bracket the two-second delay before LevelEndFunc.
    seconds(1.9);
    EXPECT_GT(carObj->transform().position().z, z);
    EXPECT_FALSE(gm->isGameComplete);
    EXPECT_FALSE(gm->lvlCompletePanel->activeSelf());
    seconds(0.15);
    EXPECT_TRUE(gm->isGameComplete);
    EXPECT_TRUE(gm->lvlCompletePanel->activeSelf());
    EXPECT_TRUE(gm->PlayerCameras[0]->activeSelf());
    EXPECT_TRUE(gmEngine->mute());
    EXPECT_FALSE(sounds->audioSource->mute());
    EXPECT_FALSE(carObj->activeSelf());
}

TEST_F(FinishLineTest, CrossingTwiceStartsTheSequenceOnce) {
    Collider& line = finish();
    // The handler is called directly, so the number and timing of the crossings do not depend on
    // physics.
    player->onTriggerEnter(line);
    seconds(1);
    player->onTriggerEnter(line);
    EXPECT_EQ(oneShotsOf(*sounds->audioSource, sounds->prefectSound), 1);
    seconds(1.05);
    EXPECT_FALSE(carObj->activeSelf());
    // A second LevelEndFunc would switch the car off again 1 s later.
    carObj->setActive(true);
    gm->lvlCompletePanel->setActive(false);
    // This runs to about 3.5 s after the first crossing. A sequence started by the second crossing
    // at 1 s would have ended at 3 s and would show here.
    seconds(1.5);
    EXPECT_TRUE(carObj->activeSelf());
    EXPECT_FALSE(gm->lvlCompletePanel->activeSelf());
}

TEST_F(FinishLineTest, OtherTriggersAreNotTheFinish) {
    player->onTriggerEnter(finish("Coin"));
    EXPECT_FALSE(player->isEndOneTime);
    EXPECT_FALSE(gm->lvlEndImage->activeSelf());
    // Nothing may be scheduled either, since a pending call would end the run two seconds later.
    EXPECT_FALSE(player->isInvoking("LevelEndFunc"));
}

TEST_F(FinishLineTest, AMissingBannerStopsTheFinishAndLogs) {
    engine().destroy(*gm->lvlEndImage);
    frames(1);
    // Set to true first, so that finding it false afterwards proves the handler had begun before
    // it failed.
    gm->isGamePlayStart = true;
    player->onTriggerEnter(finish());
    EXPECT_TRUE(log_->contains("The object has been destroyed but you are still trying to access it.Failed"));
    EXPECT_FALSE(gm->isGamePlayStart);  // set before the banner failed
    EXPECT_FALSE(player->isEndOneTime);
    EXPECT_FALSE(player->isInvoking("LevelEndFunc"));
}

TEST_F(FinishLineTest, LevelEndFuncLogsAMissingPanel) {
    engine().destroy(*gm->lvlCompletePanel);
    frames(1);
    // Called directly instead of waiting out the delay. The run is marked complete before the
    // panel is touched and the car is switched off after it, so the missing panel leaves the first
    // done and the second undone.
    player->LevelEndFunc();
    EXPECT_TRUE(log_->contains("The object has been destroyed but you are still trying to access it.Failed"));
    EXPECT_TRUE(gm->isGameComplete);
    EXPECT_TRUE(carObj->activeSelf());  // the step never got there
}

}  // namespace
}  // namespace rb::game::test
