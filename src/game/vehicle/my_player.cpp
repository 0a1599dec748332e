/*
 * Drives the player's car: each late step turns buttons, keys or tilt into a sideways direction
 * and a forward velocity, and derives gear, engine pitch, body lean and field of view from them.
 * The step relies on the parts that the setup finds by tag. Within it, steering settles the
 * direction first, one longitudinal branch then changes vel.z, shiftGears copies that into speed,
 * and lateralMove shifts the body. Touching the end point closes the run in two stages, the second
 * by a delayed call.
 */
#include "game/vehicle/my_player.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/audio/sounds_manager.h"
#include "game/profile/game_stats.h"
#include "game/run/game_manager.h"
#include "game/vehicle/player_gear_system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_backend.h"
#include "platform/render/trail.h"
#include "platform/store/prefs.h"

namespace rb::game {
namespace {

constexpr float kThrustCap = 150.f;   // tilt thrust and nitro never push past this
constexpr float kSteerSpeedCap = 10.f;
constexpr float kTiltDeadZone = 0.005f;

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

// The car's per-frame amounts (blend fractions, counters, the brake's bite, the wheels' turn) were
// tuned at 60 frames a second; other frame rates scale them so that the car feels the same (0
// while the game clock stands still).
float tuningFrames() { return Time::tuningFrames(); }

// A blend fraction tuned per 60 Hz frame, compounded over this frame's length; a 60 Hz frame
// keeps f to the bit, so runs at that rate stay what they were.
float perFrame(float f) {
    const float n = tuningFrames();
    // At 30 frames a second n is 2, so 0.19 becomes 1 - 0.81 * 0.81 = 0.3439, just what two 60 Hz
    // frames would cover.
    return n == 1.f ? f : 1.f - std::pow(1.f - f, n);
}

// x eases toward v with fraction t.
float ease(float x, float v, float t) { return x + (v - x) * clamp01(t); }

// NaN-safe floor: a brake at a standstill divides by zero, and that must still land on the floor.
float atLeast(float v, float floor) { return v > floor ? v : floor; }

// Normalised linear blend along the shorter arc.
glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would go the long way round.
    if (glm::dot(a, b) < 0.f) b = -b;
    const float f = clamp01(t);
    return glm::normalize(a * (1.f - f) + b * f);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

void blendLocal(GameObject& obj, const glm::vec3& eulerDegrees, float t) {
    Transform& tr = obj.transform();
    tr.setLocalRotation(nlerp(tr.localRotation(), Transform::euler(eulerDegrees), t));
}

// The target is the identity quaternion (w comes first), so the object eases back to no local
// rotation at all.
void blendLocalToRest(GameObject& obj, float t) {
    Transform& tr = obj.transform();
    tr.setLocalRotation(slerp(tr.localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f), t));
}

// Throws instead of returning null, so start() stops at the first missing object and logs its tag.
GameObject& requireTag(const char* tag) {
    GameObject* obj = GameObject::findWithTag(tag);
    if (!obj) throw MissingReference(std::string("No active object is tagged \"") + tag + "\".");
    return *obj;
}

template <class T>
T& requireComponent(GameObject& obj, const char* what) {
    T* c = obj.getComponent<T>();
    if (!c)
        throw MissingReference("There is no " + std::string(what) + " attached to \"" + obj.name() + "\".");
    return *c;
}

bool showing(const Handle<GameObject>& panel) { return panel->activeInHierarchy(); }

}  // namespace

// The names must match the strings given to invoke() further down, which finds the delayed
// handlers by them.
MyPlayer::MyPlayer() {
    bind("GearChangeDelay", &MyPlayer::GearChangeDelay);
    bind("GearNitroDisable", &MyPlayer::GearNitroDisable);
    bind("LevelEndFunc", &MyPlayer::LevelEndFunc);
}

// CameraControl::start copies this handle, so it has to be set by then.
void MyPlayer::awake() { Instance = this; }

void MyPlayer::start() {
    try {
        localgamemanger = GameManager::instance;
        playerBody = requireTag("body");
        BodyCar = requireTag("Player");
        wheels = requireTag("tyre");
        rigidbody = &requireComponent<Rigidbody>(gameObject(), "Rigidbody");
        cam = &requireComponent<Camera>(requireTag("MainCamera"), "Camera");
        // The quaternion's y component, kept as a resting offset in degrees.
        steeringRot = SteeringMove->transform().localRotation().y;
        Transform& body = playerBody->transform();
        // The first two children of the body must be the ones that carry the trails; their order
        // in the scene matters.
        trails[0] = &requireComponent<Trail>(body.child(0).gameObject(), "Trail");
        trails[1] = &requireComponent<Trail>(body.child(1).gameObject(), "Trail");
    } catch (const std::exception& e) {
        // A missing piece ends the setup at that point: members assigned before it keep their
        // values, those after it stay unset.
        Log::error(e.what());
    }
}

// An exception gives up the rest of this frame's step only; the next frame starts again from the
// top.
void MyPlayer::lateUpdate() {
    try {
        step();
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed");
    }
}

// Until shiftGears renews it near the end, speed is the previous step's vel.z, possibly cut to 10
// by the steering. The branches below therefore work with that older value, while vel is read
// fresh from the rigidbody.
void MyPlayer::step() {
    GameManager& gm = *localgamemanger;
    // The keyboard's Down brakes as the BRAKE control does, and the car shows it the same way.
    if (const bool lit = isBreakPress || Input::getKey(Key::Down); lit != brakeLightsLit_) showBrakeLights(lit);
    if (gm.isGameOver || gm.isGameComplete) {
        // The run is over: the car stands where it ended instead of rolling on under the panel.
        vel = glm::vec3(0.f);
        speed = 0.f;
        rigidbody->setVelocity(vel);
        return;
    }

    const float dt = Time::deltaTime();
    const int scheme = GameStats::ControlSelection();

    // Steering.
    if (scheme == 2 && !isHitWithAI) {
        // Tilt needs no gas button: thrust is added here each frame, before and apart from
        // whatever the longitudinal branch does. After a hit this block is skipped and the button
        // branches steer instead.
        readVelocity();
        vel.z = std::min(vel.z + forwardZ() * thrust() * dt, kThrustCap);
        writeVelocity();
        easeFieldOfView(60.f);
        // The fraction is dt * speed, before the cap below: at 60 Hz and a speed of 60 or more it
        // reaches 1, and direction takes the tilt reading at once.
        direction = ease(direction, Input::accelerationX(), dt * speed);
        if (direction >= -kTiltDeadZone && direction <= kTiltDeadZone)
            direction = 0.f;
        else
            direction = std::clamp(direction, -1.f, 1.f);
        speed = std::min(speed, kSteerSpeedCap);
        blendSteeringWheel(4.f * dt);
        // HandleTilt moves the body again at the end of the step, so tilt steers with a gain of
        // 2.2 + 1 where the buttons have 1.
        NewHandleTilt();
    } else if (isLeftPress || Input::getKey(Key::Left)) {
        if (direction >= -1.f) {
            // Limits the steering rate without slowing the car, since vel.z is untouched. At 60 Hz
            // the fraction below is at most 10 / 180, about 0.056 of the way to full lock per
            // frame. A brake in the same frame divides by this capped speed.
            speed = std::min(speed, kSteerSpeedCap);
            direction = ease(direction, -1.f, dt * speed / 3.f);
            blendSteeringWheel(4.f * dt);
        }
    } else if (isRightPress || Input::getKey(Key::Right)) {
        if (direction <= 1.f) {
            speed = std::min(speed, kSteerSpeedCap);
            direction = ease(direction, 1.f, dt * speed / 3.f);
            blendSteeringWheel(4.f * dt);
        }
    } else {
        // Braking without steering switches the trails on again further down in the same step.
        setTrailsEmitting(false);
        direction = ease(direction, 0.f, 8.f * dt);
        blendSteeringWheel(7.f * dt);
    }

    // Longitudinal control: the first branch that matches.
    const float F = forwardZ();
    // A running nitro overrides the brake but still yields to a hit. Behind these come the gas,
    // the automatic thrust of scheme 0 and last of all coasting.
    const bool nitro = gm.isBoosterActive;
    bool pitchRises = false;
    if ((isBreakPress || Input::getKey(Key::Down)) && !nitro) {
        blendLocalToRest(*playerBody, 3.f * dt);
        const float n = tuningFrames();
        // Gains 0.1 per 60 Hz frame, so the brake sound below waits about a sixth of a second and
        // a short tap stays silent.
        breaktimer += 0.1f * n;
        readVelocity();
        // With F at 1, a speed of 100 and k at 2, a 60 Hz frame takes off 1.2 and a 30 Hz frame
        // 2.4, both 72 a second. Above 135 the bite doubles.
        const float k = speed > 135.f ? 4.f : 2.f;
        // The bite F / (speed * dt) * k grows as frames get shorter; it was tuned at 60 Hz. Times
        // n twice, it takes the same speed per second at any frame rate (and, n being 1 at 60 Hz,
        // the same bits there), and nothing while the clock stands still.
        if (dt > 0.f) vel.z = atLeast(vel.z - F / (speed * dt) * k * (n * n), 15.f);
        // brakeOneTime lets the sound play once, until an accelerating or coasting branch clears
        // it.
        if (soundManage && !brakeOneTime && breaktimer > 1.f) {
            soundManage->audioSource->playOneShot(soundManage->BrakeSound);
            brakeOneTime = true;
        }
        // Camera 1 gets a deeper dip at a slower blend. From level, the first 60 Hz frame tips the
        // car by about a degree either way: 14.4 * 0.0735 is 1.06 and 4.8 * 0.196 is 0.94.
        if (gm.cameraCounter == 1)
            blendLocal(*BodyCar, {14.4f, 0.f, 0.f}, perFrame(0.0735f));
        else
            blendLocal(*BodyCar, {4.8f, 0.f, 0.f}, perFrame(0.196f));
        writeVelocity();
        easeFieldOfView(53.f);
        setTrailsEmitting(true);
        pitch = ease(pitch, 0.2f, 2.f * dt);
        soundMultipler = 0.15f;
    } else if (isHitWithAI) {
        blendLocalToRest(*playerBody, 3.f * dt);
        readVelocity();
        // Nearly a dead stop down to the floor: at a speed of 100 and 60 Hz the loss would be
        // about 117, so vel.z lands on 50 within one frame.
        vel.z = atLeast(vel.z - 70.f * speed * F * dt, 50.f);
        if (soundManage && !brakeOneTime) {
            soundManage->audioSource->playOneShot(soundManage->BrakeSound);
            brakeOneTime = true;
            // A single nudge per hit, not a repeated blend, so its fraction is not scaled to the
            // frame length.
            blendLocal(*BodyCar, {3.25f, 0.f, 0.f}, 0.1425f);
        }
        writeVelocity();
        pitch = ease(pitch, 0.2f, 2.f * dt);
        soundMultipler = 0.15f;
    } else if (nitro) {
        readVelocity();
        // Gains 80 a second when facing straight down the road: from 110 to the cap of 150 takes
        // half a second.
        vel.z = std::min(vel.z + 80.f * F * dt, kThrustCap);
        writeVelocity();
        easeFieldOfView(gm.cameraCounter == 0 ? 70.f : 80.f);
        blendLocal(*BodyCar, {0.f, 0.f, 0.f}, perFrame(0.1425f));
        writeVelocity();
    } else if (isAcceleration || Input::getKey(Key::Up)) {
        brakeOneTime = false;
        readVelocity();
        vel.z = std::min(vel.z + F * thrust() * dt, maxSpeed);
        writeVelocity();
        breaktimer = 0.f;
        timer += 0.5f * tuningFrames();
        // The timer gains 0.5 per 60 Hz frame, so the view starts to widen on the eleventh frame
        // of gas; coasting sets it back to 0.
        if (timer > 5.f) easeFieldOfView(60.f);
        blendLocal(*BodyCar, {0.f, 0.f, 0.f}, perFrame(0.1425f));
        pitchRises = true;
    } else if (scheme == 0) {
        // Scheme 0 accelerates by itself, which means it never reaches the coasting branch below.
        brakeOneTime = false;
        readVelocity();
        vel.z = std::min(vel.z + F * thrust() * dt, maxSpeed);
        writeVelocity();
        breaktimer = 0.f;
        easeFieldOfView(60.f);
        blendLocal(*BodyCar, {0.f, 0.f, 0.f}, perFrame(0.1425f));
        pitchRises = true;
    } else {
        // Tilt has already had its thrust in the steering part, so only the other schemes lose
        // speed here, by returnOffset a second down to minSpeed.
        if (scheme != 2) {
            readVelocity();
            vel.z -= F * returnOffset * dt;
            if (vel.z <= minSpeed) vel.z = minSpeed;
            brakeOneTime = false;
            blendLocal(*BodyCar, {0.f, 0.f, 0.f}, perFrame(0.1425f));
            writeVelocity();
            easeFieldOfView(50.f);
        }
        pitch = ease(pitch, 0.5f, 2.f * dt);
        timer = 0.f;
        breaktimer = 0.f;
        setTrailsEmitting(false);
    }

    if (pitchRises) engagePitchRise();

    shiftGears();
    HandleTilt();

    // Engine audio: silent behind any result, pause or countdown panel.
    if (!showing(gm.lvlFailPanel) && !showing(gm.ResumeCounter) && !showing(gm.PausePanel) &&
        !showing(gm.lvlCompletePanel)) {
        SoundsManager::instance->EngineSource->setPitch(pitch);
        gm.EngineSource->setMute(false);
    } else {
        gm.EngineSource->setMute(true);
    }
}

void MyPlayer::engagePitchRise() {
    // The pitch holds still during a gear change and once it has reached speedpitch, the ceiling
    // that upshifts raise.
    if (isGearChangedCompleted || pitch >= speedpitch) return;
    const float dt = Time::deltaTime();
    soundMultipler += 0.1f * dt;
    pitch = ease(pitch, soundMultipler, audioLerp * dt);
}

// Moves by one gear at most per step. With thresholds of, say, 0, 40 and 80, gear 1 drops below
// 40, rises above 80 and holds at both values exactly. A nitro blocks the way up but not the way
// down.
void MyPlayer::shiftGears() {
    speed = vel.z;
    const std::vector<Gears>& table = PlayerGearSystem::instance->currentGear;
    const int g = CurrentGear;
    if (vel.z < static_cast<float>(table.at(static_cast<std::size_t>(g)).speed)) {
        if (g > 0) CurrentGear = g - 1;
        return;
    }
    const std::size_t next = static_cast<std::size_t>(g) + 1;
    // The size test has to come first: in the top gear there is no next entry to read.
    if (next >= table.size() || !(vel.z > static_cast<float>(table[next].speed)) ||
        localgamemanger->isBoosterActive)
        return;
    CurrentGear = g + 1;
    const auto car = static_cast<std::size_t>(Prefs::current().getInt("CurrentCar", 0));
    localgamemanger->GearNitro.at(car)->setActive(true);
    soundManage->audioSource->playOneShot(soundManage->carPurchaseSound);
    // Each upshift restarts the pitch target from the gear, 0.45 in gear 3 for example, and lifts
    // the ceiling a little. Above gear 5 both stay as they are.
    if (CurrentGear <= 5) {
        soundMultipler = 0.15f * static_cast<float>(CurrentGear);
        speedpitch += 0.035f;
    }
    // True while the change is under way, not after it: GearChangeDelay clears it a quarter of a
    // second later, and until then the pitch does not rise.
    isGearChangedCompleted = true;
    invoke("GearChangeDelay", 0.25f);
    invoke("GearNitroDisable", 1.f);
}

void MyPlayer::GearChangeDelay() {
    audioLerp = 8.f;
    isGearChangedCompleted = false;
}

void MyPlayer::GearNitroDisable() {
    const auto car = static_cast<std::size_t>(Prefs::current().getInt("CurrentCar", 0));
    localgamemanger->GearNitro.at(car)->setActive(false);
}

void MyPlayer::HandleTilt() { lateralMove(1.f); }
void MyPlayer::NewHandleTilt() { lateralMove(2.2f); }

void MyPlayer::lateralMove(float gain) {
    Transform& body = playerBody->transform();
    const float x = body.localPosition().x;
    const float moved = x + Time::deltaTime() * tiltSpeed * gain * direction;
    // At the edge the steering is dropped, so the blends below straighten the car instead of
    // leaning it against the boundary.
    if (moved <= minBoundary || moved >= maxBoundary) direction = 0.f;
    glm::vec3 target = body.localPosition();
    target.x = std::clamp(moved, minBoundary, maxBoundary);
    // Sideways movement needs forward movement: at a vel.z of 0.25 only a quarter of the shift is
    // made, from 1 upward all of it, and none at a standstill.
    body.setLocalPosition(glm::mix(body.localPosition(), target, clamp01(vel.z)));

    const float d = direction;
    switch (localgamemanger->cameraCounter) {
    case 0:
        blendLocal(*playerBody, {0.f, zRot * d, 0.f}, perFrame(0.095f));
        break;
    case 2:
        blendLocal(*playerBody, {0.f, 2.f * zRot * d, 1.5f * zRot * d * bodyTiltValue}, perFrame(0.19f));
        break;
    case 1:
        // This view leans BodyCar rather than playerBody. Braking and thrust blend the same
        // object, so the two pulls share one rotation here.
        blendLocal(*BodyCar, {1.2f * d, zRot * d, 2.5f * d * bodyTiltValue}, perFrame(0.57f));
        break;
    default:
        break;
    }
}

void MyPlayer::LeftClick(bool clickEvent) { isLeftPress = clickEvent; }
void MyPlayer::RightClick(bool clickEvent) { isRightPress = clickEvent; }
void MyPlayer::SpeedCar(bool eventClick) { isAcceleration = eventClick; }

void MyPlayer::BreakPress(bool clickEvent) {
    isBreakPress = clickEvent;
    showBrakeLights(clickEvent);
}

void MyPlayer::showBrakeLights(bool on) {
    // step() compares against this flag, so the materials are touched on a change and not every
    // frame.
    brakeLightsLit_ = on;
    for (const auto& m : BrakeLight) {
        if (!m) continue;
        if (on)
            m->enableKeyword("_EMISSION");
        else
            m->disableKeyword("_EMISSION");
    }
}

void MyPlayer::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("EndPoint") || isEndOneTime) return;
    try {
        GameManager& gm = *localgamemanger;
        gm.isGamePlayStart = false;
        gm.lvlEndImage->setActive(true);
        // Later contacts are ignored from here on, so the level end is scheduled once.
        isEndOneTime = true;
        gm.EngineSource->setMute(true);
        SoundsManager& sounds = *SoundsManager::instance;
        // The effects that sound are cut rather than muted: the fanfare below plays on the same
        // source, and on a muted one it would go unheard.
        sounds.audioSource->stop();
        sounds.boosterSource->setMute(true);
        gm.dashboardsound->setActive(false);
        gm.AllgamePlayBtns->setActive(false);
        gm.trafficSpwaner->setActive(false);
        // TutorialHint::update switches its screen off when it sees this flag.
        gm.isMsgCallOff = true;
        if (soundManage) {
            soundManage->audioSource->playOneShot(soundManage->BtnSound);
            soundManage->audioSource->playOneShot(soundManage->prefectSound);
        }
        // isGameComplete stays false for these two seconds, so step() keeps driving the car past
        // the line until the panel opens.
        invoke("LevelEndFunc", 2.f);
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed");
    }
}

void MyPlayer::LevelEndFunc() {
    try {
        GameManager& gm = *localgamemanger;
        // Set first: should a later line throw, step() already holds the car still.
        gm.isGameComplete = true;
        gm.EngineSource->setMute(true);
        gm.lvlCompletePanel->setActive(true);
        gm.PlayerCameras.at(0)->setActive(true);
        SoundsManager::instance->audioSource->setMute(false);
        gameObject().setActive(false);
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed");
    }
}

// --- helpers ---

float MyPlayer::forwardZ() const { return transform().forward().z; }

// Gears 0 to 4 pull with speedOffset; from gear 5 on the car gains only half a unit a second.
float MyPlayer::thrust() const { return CurrentGear < 5 ? speedOffset : 0.5f; }

void MyPlayer::readVelocity() { vel = rigidbody->velocity(); }

// Pairs with readVelocity: callers read, change vel.z and write back, so x and y return as the
// physics left them. Each call also turns the wheels by one frame's worth.
void MyPlayer::writeVelocity() {
    rigidbody->setVelocity(glm::vec3(vel.x, vel.y, vel.z));
    turnWheels();
}

void MyPlayer::turnWheels() {
    if (!RenderBackend::drawing()) return;  // only the eye sees them turn
    // The wheels turn vel.z degrees per 60 Hz frame: 50 at a vel.z of 50, and 100 in a frame twice
    // as long.
    const float degrees = vel.z * tuningFrames();
    for (Transform* w : wheels->transform().children()) w->rotate(glm::vec3(degrees, 0.f, 0.f));
}

void MyPlayer::easeFieldOfView(float target) {
    Camera& c = *cam;
    // Closes a twelfth of the gap per 60 Hz frame: from 50 toward 60, the first one gives about
    // 50.8.
    c.fieldOfView = ease(c.fieldOfView, target, 5.f * Time::deltaTime());
}

void MyPlayer::setTrailsEmitting(bool on) {
    trails[0]->emitting = on;
    trails[1]->emitting = on;
}

void MyPlayer::blendSteeringWheel(float fraction) {
    // Full steering turns the wheel 180 degrees either way from its resting offset. Callers update
    // direction first, or the wheel would trail by a frame.
    blendLocal(*SteeringMove, {0.f, steeringRot + 180.f * direction, 0.f}, fraction);
}

void MyPlayer::listReferences(ReferenceList& refs) const {
    // Only these three are wired in the scene; the body, wheels, camera and trails are looked up
    // in start().
    refs("BrakeLight", BrakeLight)
        ("SteeringMove", SteeringMove)
        ("soundManage", soundManage);
}

}  // namespace rb::game
