/*
 * Steps small scenes frame by frame and compares where the car's camera components end up, and how
 * they are turned, with values worked out in the tests. CameraTest supplies a disabled MyPlayer
 * whose speed and isBreakPress the tests write directly, and RideAlongTest adds a script of
 * braking, jumping and releasing that two follow cameras go through. Components that look up the
 * car or a target have it by the end of their first frame, so objects are built and tagged first,
 * then a frame is run, then the result is measured. Other tests switch objects off and on, because
 * some behaviour belongs to activation and not to a frame.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/catalogue.h"
#include "game/vehicle/camera_control.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/camera_follow2.h"
#include "game/vehicle/camon.h"
#include "game/vehicle/inside_camera_follow.h"
#include "game/vehicle/move_forward.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/new_smooth_follow.h"
#include "game/vehicle/snow_camera.h"
#include "platform/render/animator.h"

namespace rb::game {
namespace {

using test::GameFixture;

const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

// Angle in radians between two rotations. The absolute value treats q and -q as the same rotation,
// and the cap at 1 keeps a dot product rounded slightly above 1 from turning acos into NaN.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.f * std::acos(std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

// Cameras read the car's speed and brake; a car whose own steps do not run is enough.
class CameraTest : public GameFixture {
protected:
    CameraTest() {
        GameObject& car = engine().createObject("Car");
        player = &car.addComponent<MyPlayer>();
        player->setEnabled(false);
    }
    // The position and rotation are set before any component is added, so a component already
    // finds its object in place when it is attached.
    GameObject& object(const char* name, const glm::vec3& pos = glm::vec3(0.f), const glm::quat& rot = kIdentity) {
        GameObject& o = engine().createObject(name);
        o.transform().setPosition(pos);
        o.transform().setRotation(rot);
        return o;
    }
    MyPlayer* player = nullptr;
};

// From speed 70 up the factor is speed / 150 - 0.85, and below that it is a flat 0.45. At 70 it is
// about -0.383, at 127.5 exactly 0 and at 150 it is 0.15, so the rule jumps at the threshold,
// which 69.99 pins down from the other side.
TEST_F(CameraTest, CameraControlPullsByTheSpeedOfTheCar) {
    struct Case {
        float speed;
        float smoothtime;
    };
    const Case cases[] = {
        {70.f, 70.f / 150.f - 0.85f},
        {69.99f, 0.45f},
        {150.f, 0.15f},
        {127.5f, 0.f},
        {0.f, 0.45f},
        {-200.f, 0.45f},
    };
    GameObject& anchor = object("Anchor", {0.f, 0.f, 10.f});
    GameObject& camObj = object("Camera");
    auto& control = camObj.addComponent<CameraControl>();
    control.cameralocations = {&anchor};
    frames(1, 0.02f);  // start, and the first physics step with the initial 0.5
    EXPECT_EQ(control.controller.get(), player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        camObj.transform().setPosition(glm::vec3(0.f));
        // Read before the frame, because a step pulls with the factor left by the step before and
        // then works out the next one. The 69.99 case therefore still moves with -0.383 from the
        // 70 case: z = 10 * 1.383 = 13.83, beyond the anchor at 10.
        const float s = control.smoothtime;
        player->speed = c.speed;
        frames(1, 0.02f);  // exactly one physics step
        EXPECT_NEAR(camObj.transform().position().z, 10.f * (1.f - s), 1e-4f);
        EXPECT_NEAR(control.smoothtime, c.smoothtime, 1e-6f);
    }
}

// The zoom camera is off while another shows; the car goes on meanwhile. Switched on, it must
// look from where it sits while following, not pull in from where it was left and swing past the
// car and back. The anchor moves as the car does, after each step's camera pull.
TEST_F(CameraTest, CameraControlComesOnWhereItFollows) {
    GameObject& anchor = object("Anchor", {0.f, 2.f, 10.f});
    GameObject& camObj = object("Camera");
    auto& control = camObj.addComponent<CameraControl>();
    control.cameralocations = {&anchor};
    frames(3, 0.02f);
    camObj.setActive(false);
    // The speeds fall and then rise across the threshold at 70, so the factor left over from the
    // last time the camera was shown is wrong for the new speed every time.
    for (float speed : {95.f, 40.f, 150.f}) {
        SCOPED_TRACE(speed);
        player->speed = speed;
        anchor.transform().setPosition(anchor.transform().position() + glm::vec3(3.5f, 0.f, 900.f));
        camObj.setActive(true);
        // Measured before any frame runs, so it shows what activation alone did. The steady offset
        // repeats itself after one pull and one anchor move d: o = s * o - d, so o = -d / (1 - s).
        // At speed 40, d is 0.8 and s is 0.45, which gives about -1.45 along z; at 150, d is 3 and
        // s is 0.15, which gives about -3.53.
        const glm::vec3 shown = camObj.transform().position() - anchor.transform().position();
        EXPECT_NEAR(shown.x, 0.f, 1e-4f);
        for (int i = 0; i < 4; ++i) {
            frames(1, 0.02f);
            // Moving the anchor after the frame matters: moved before it, the gap seen here would
            // be the one left by the pull, s * o, and would not match the offset taken at
            // activation.
            anchor.transform().setPosition(anchor.transform().position() + glm::vec3(0.f, 0.f, speed * 0.02f));
            EXPECT_NEAR(glm::distance(camObj.transform().position() - anchor.transform().position(), shown), 0.f,
                        1e-3f);
        }
        camObj.setActive(false);
    }
}

// The vehicle reference is left unassigned; one frame is enough for the component to fill it with
// the object tagged "Player".
TEST_F(CameraTest, CameraControlFindsTheCarModel) {
    GameObject& model = object("Model");
    model.setTag("Player");
    GameObject& camObj = object("Camera");
    auto& control = camObj.addComponent<CameraControl>();
    control.cameralocations = {&object("Anchor")};
    frames(1);
    EXPECT_EQ(control.atachedVehicle.get(), &model);
}

// The yaw of 90 degrees turns the target's forward from +z to +x, so world-axis and target-axis
// offsets give different answers. Three units behind x = 5 is x = 2, the height lifts y to 2 and z
// stays 5, while the camera keeps its own 10 degree pitch.
TEST_F(CameraTest, CameraFollowSitsBehindAndAboveItsTarget) {
    GameObject& target = object("Target", {5.f, 0.f, 5.f}, Transform::euler({0.f, 90.f, 0.f}));
    GameObject& camObj = object("Camera", {}, Transform::euler({10.f, 0.f, 0.f}));
    auto& follow = camObj.addComponent<CameraFollow>();
    follow.target = &target;
    follow.distance = 3.f;
    follow.height = 2.f;
    frames(1);
    // Facing +x, "behind" is -x.
    const glm::vec3 p = camObj.transform().position();
    EXPECT_NEAR(p.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.y, 2.f, 1e-5f);
    EXPECT_NEAR(p.z, 5.f, 1e-5f);
    EXPECT_LT(angleBetween(camObj.transform().rotation(), Transform::euler({10.f, 0.f, 0.f})), 1e-3f);
    // With this off the camera lands on the target itself, so the height is dropped along with the
    // distance.
    follow.followBehind = false;
    frames(1);
    EXPECT_NEAR(glm::distance(camObj.transform().position(), target.transform().position()), 0.f, 1e-5f);
}

// CameraFollow2 and InsideCameraFollow share their law but blend differently.
struct RideCase {
    const char* name;
    // Adds the camera component under test and sets its damping. The target is handed over for
    // components that need it assigned; CameraFollow2 finds its anchor by itself.
    std::function<void(GameObject& cam, GameObject& target, float damping)> attach;
    // True when the rotation is blended by slerp, false for a component-wise blend that is then
    // normalised.
    bool spherical;
};

class RideAlongTest : public CameraTest {
protected:
    // Runs one camera through braking, a jump of its target and release of the brake. The target
    // is a quarter turn away from the camera throughout, so a rotation that should hold and one
    // that should blend are easy to tell apart.
    void check(const RideCase& c) {
        SCOPED_TRACE(c.name);
        GameObject& target = object("Campos1", {1.f, 2.f, 3.f}, Transform::euler({0.f, 90.f, 0.f}));
        target.setTag("Campos1");
        target.addComponent<Animator>().setEnabled(false);
        GameObject& camObj = object("Camera");
        c.attach(camObj, target, 3.f);

        player->isBreakPress = true;
        frames(20);
        EXPECT_LT(angleBetween(camObj.transform().rotation(), kIdentity), 1e-5f);
        EXPECT_NEAR(glm::distance(camObj.transform().position(), target.transform().position()), 0.f, 1e-5f);
        // The brake is still pressed: it freezes the rotation only, and the position must catch up
        // with the jump within a single frame.
        target.transform().setPosition({4.f, 0.f, 8.f});
        frames(1);
        EXPECT_NEAR(glm::distance(camObj.transform().position(), target.transform().position()), 0.f, 1e-5f);

        player->isBreakPress = false;
        // Exactly one frame, so the blend starts from the identity and its fraction can be checked
        // directly. At 60 frames a second f is 0.05: slerp turns 4.5 degrees of the 90, the
        // normalised blend about 4.1, a difference far above the tolerance.
        frames(1);
        const float f = 3.f * kDt;
        const glm::quat goal = target.transform().rotation();
        const glm::quat expected = c.spherical ? glm::slerp(kIdentity, goal, f)
                                               : glm::normalize(kIdentity * (1.f - f) + goal * f);
        EXPECT_LT(angleBetween(camObj.transform().rotation(), expected), 1e-4f);
        frames(300);
        EXPECT_LT(angleBetween(camObj.transform().rotation(), goal), 1e-3f);
    }
};

TEST_F(RideAlongTest, RotationHoldsWhileBrakingAndPositionFollows) {
    const RideCase cases[] = {
        {"CameraFollow2",
         [](GameObject& cam, GameObject&, float damping) {
             cam.addComponent<CameraFollow2>().rotationDamping = damping;
         },
         false},
        {"InsideCameraFollow",
         [](GameObject& cam, GameObject& target, float damping) {
             auto& f = cam.addComponent<InsideCameraFollow>();
             f.target = &target;
             f.rotationDamping = damping;
         },
         true},
    };
    // Both cases share one scene, so the second adds another "Campos1". CameraFollow2 goes first,
    // while there is a single anchor for it to find; InsideCameraFollow is given its target and
    // does not depend on that.
    for (const RideCase& c : cases) check(c);
}

// The chase blend is kept while its inputs stay the same to the bit; the last bit of the anchor's
// turn, of the damping or of the camera's own rotation must each give the blend worked out anew.
TEST_F(RideAlongTest, TheChaseBlendFollowsEveryBitOfItsInputs) {
    GameObject& target = object("Campos1", {1.f, 2.f, 3.f}, Transform::euler({0.f, 90.f, 0.f}));
    target.setTag("Campos1");
    target.addComponent<Animator>().setEnabled(false);
    GameObject& camObj = object("Camera");
    auto& follow = camObj.addComponent<CameraFollow2>();
    follow.rotationDamping = 3.f;
    // Compares the raw bits, since float equality would let 0 and -0 pass as the same value.
    const auto bits = [](const glm::quat& q) {
        std::uint32_t b[4];
        std::memcpy(b, &q, sizeof b);
        return std::vector<std::uint32_t>(b, b + 4);
    };
    // Moves one representable float toward 2. That raises the quaternion parts, which lie below 2,
    // and lowers the damping, which starts at 3; either way it is the smallest change a float can
    // hold.
    const auto up = [](float v) { return std::nextafter(v, 2.f); };
    // The expected blend is written to this transform and read back, so both sides of the bit
    // comparison have gone through the same setter and getter.
    GameObject& scratch = object("Scratch");
    struct Nudge {
        const char* what;
        std::function<void()> apply;
    };
    const Nudge nudges[] = {
        {"nothing", [] {}},
        {"the anchor's turn",
         [&] {
             glm::quat q = target.transform().localRotation();
             q.w = up(q.w);
             target.transform().setRotation(q);
         }},
        {"the damping", [&] { follow.rotationDamping = up(follow.rotationDamping); }},
        {"the camera's rotation",
         [&] {
             glm::quat q = camObj.transform().localRotation();
             q.y = up(q.y);
             camObj.transform().setRotation(q);
         }},
    };
    frames(400);  // settled behind the anchor
    for (const Nudge& n : nudges)
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 0) n.apply();
            // Taken after the nudge and before the frame, as these are the inputs the camera will
            // use. The sum below has to keep its order of operations, because even a different
            // rounding fails the comparison.
            const glm::quat from = camObj.transform().rotation();
            glm::quat to = target.transform().rotation();
            const float f = std::clamp(follow.rotationDamping * kDt, 0.f, 1.f);
            // q and -q are the same rotation, but blending across opposite signs would go the long
            // way round.
            if (glm::dot(from, to) < 0.f) to = -to;
            scratch.transform().setPositionAndRotation({}, glm::normalize(from * (1.f - f) + to * f));
            frames(1);
            EXPECT_EQ(bits(camObj.transform().rotation()), bits(scratch.transform().rotation()))
                << n.what << ", frame " << frame;
        }
}

TEST_F(CameraTest, TheCockpitCameraComesOnAtItsTarget) {
    GameObject& target = object("DashPoint", {0.f, 1.f, 5.f});
    GameObject& camObj = object("Camera");
    camObj.setActive(false);
    // Added while the object is off, and the target moves far away before it comes on. No frame
    // runs before the check, so the placing has to happen in the activation itself.
    camObj.addComponent<InsideCameraFollow>().target = &target;
    target.transform().setPosition({3.5f, 1.f, 900.f});
    camObj.setActive(true);  // as the camera button does, between the frame's late steps
    EXPECT_NEAR(glm::distance(camObj.transform().position(), target.transform().position()), 0.f, 1e-5f);
}

// The damping is set so that a blend would show: at 60 frames a second, 30 frames at 0.05 each
// would leave only about a fifth of the quarter turn (0.95^30 is about 0.21).
TEST_F(RideAlongTest, FollowBehindOffKeepsTheRotation) {
    GameObject& target = object("Campos1", {}, Transform::euler({0.f, 90.f, 0.f}));
    target.setTag("Campos1");
    target.addComponent<Animator>();
    GameObject& camObj = object("Camera");
    auto& follow = camObj.addComponent<CameraFollow2>();
    follow.rotationDamping = 3.f;
    follow.followBehind = false;
    frames(30);
    EXPECT_LT(angleBetween(camObj.transform().rotation(), kIdentity), 1e-5f);
}

TEST_F(CameraTest, TheChaseAnchorPlaysItsOpeningMoveOnlyWhenTheRunOpensOnIt) {
    for (int saved : {0, 1}) {
        SCOPED_TRACE(saved);
        prefs().setInt("cameraCounter", saved);
        GameObject& anchor = object("Campos1");
        anchor.setTag("Campos1");
        auto& opening = anchor.addComponent<Animator>();
        opening.setEnabled(false);
        GameObject& camObj = object("Camera");
        auto& follow = camObj.addComponent<CameraFollow2>();
        // Checked before a frame has run: the static instance is already set when the component is
        // added.
        EXPECT_EQ(CameraFollow2::instance.get(), &follow);
        frames(1);
        EXPECT_EQ(follow.target.get(), &anchor);
        EXPECT_EQ(opening.enabled(), saved == 0);
        // With the frame above this is just under 3 seconds, and the next wait takes it just over,
        // so the move has to end between the two. In the second pass the animator must stay off
        // throughout.
        seconds(2.9);
        EXPECT_EQ(opening.enabled(), saved == 0);
        seconds(0.2);
        EXPECT_FALSE(opening.enabled());
        // Both objects go before the next pass, which builds a new "Campos1" and expects its
        // camera to find that one.
        engine().destroy(anchor);
        engine().destroy(camObj);
        frames(1);
    }
}

TEST_F(CameraTest, NewSmoothFollowSettlesAboveAndBehindTheBodyLookingAtIt) {
    GameObject& body = object("Body", {0.f, 0.f, 100.f});
    body.setTag("body");
    GameObject& camObj = object("Camera", {40.f, 0.f, 0.f});
    auto& follow = camObj.addComponent<NewSmoothFollow>();
    follow.SmoothTime = 2.f;
    // The goal is 20 above and 30 behind the body at z = 100. The camera starts off to one side,
    // so all three axes have a gap to close.
    const glm::vec3 goal(0.f, 20.f, 70.f);
    frames(1);
    EXPECT_EQ(follow.Target.get(), &body);
    const float start = glm::distance(camObj.transform().position(), goal);
    float last = start;
    for (int i = 0; i < 30 * 60; ++i) {
        // Step 120 at 60 frames a second is 2 seconds, one SmoothTime. About 0.406 of the gap
        // should be left then, so roughly 83 units have shrunk to 34.
        if (i == 2 * 60) {
            // A critically damped spring from rest keeps (1 + 2) e^-2 of its gap after one smooth time.
            EXPECT_NEAR(last / start, 3.f * std::exp(-2.f), 0.01f);
        }
        frames(1);
        const float now = glm::distance(camObj.transform().position(), goal);
        ASSERT_LE(now, last + 1e-4f) << "frame " << i;  // a critically damped spring never swings back
        last = now;
    }
    EXPECT_LT(last, 1e-3f);
    const glm::vec3 toBody = glm::normalize(body.transform().position() - camObj.transform().position());
    EXPECT_GT(glm::dot(camObj.transform().forward(), toBody), 0.99999f);
    // Looking at the body fixes only the forward axis; this rules out a camera that looks the
    // right way but hangs upside down.
    EXPECT_GT(camObj.transform().up().y, 0.f);
}

// The camera starts exactly on its goal, so any gap comes from the body's motion. At 60 frames a
// second the body covers 20 units, which moves the goal from z = -30 to -10, and the camera must
// end strictly between the two.
TEST_F(CameraTest, NewSmoothFollowLagsAMovingBody) {
    GameObject& body = object("Body");
    body.setTag("body");
    GameObject& camObj = object("Camera", {0.f, 20.f, -30.f});
    camObj.addComponent<NewSmoothFollow>().SmoothTime = 1.f;
    frames(1);
    for (int i = 0; i < 60; ++i) {
        body.transform().setPosition({0.f, 0.f, 20.f * static_cast<float>(i + 1) * kDt});
        frames(1);
    }
    const float goalZ = body.transform().position().z - 30.f;
    EXPECT_LT(camObj.transform().position().z, goalZ);
    EXPECT_GT(camObj.transform().position().z, -30.f);
}

TEST_F(CameraTest, SnowFallsOnlyInTheSnowChapterAsTheCameraIsShown) {
    ChapterSelection chapters;
    GameObject& camObj = object("Camera");
    camObj.setActive(false);
    GameObject& snow = engine().createObject("Snowfall", &camObj.transform());
    snow.setActive(false);
    camObj.addComponent<SnowCamera>().chapterSelection = &chapters;

    chapters.CurrentChapter = 3;
    camObj.setActive(true);
    EXPECT_TRUE(snow.activeSelf());
    chapters.CurrentChapter = 0;  // chosen while shown: no effect yet
    frames(3);
    EXPECT_TRUE(snow.activeSelf());
    camObj.setActive(false);
    camObj.setActive(true);
    EXPECT_FALSE(snow.activeSelf());
    for (int chapter : {1, 2}) {
        chapters.CurrentChapter = chapter;
        // The chapter is read when the camera is switched on, so each new value needs an off and
        // on before it can show.
        camObj.setActive(false);
        camObj.setActive(true);
        EXPECT_FALSE(snow.activeSelf());
    }
}

TEST_F(CameraTest, CamonMirrorsItsObject) {
    GameObject& other = object("SceneCam");
    other.setActive(false);
    GameObject& holder = object("Holder");
    holder.setActive(false);
    // The holder is off while the reference is assigned, so its first activation already has an
    // object to switch.
    holder.addComponent<camon>().scene_cam = &other;
    holder.setActive(true);
    EXPECT_TRUE(other.activeSelf());
    holder.setActive(false);
    EXPECT_FALSE(other.activeSelf());
    holder.setActive(true);
    EXPECT_TRUE(other.activeSelf());
    // Gone with the scene before its holder: switching off does not throw.
    engine().destroy(other);
    frames(1);
    holder.setActive(false);
    EXPECT_FALSE(log_->containsSubstring("destroyed"));
}

// The yaw of 90 degrees turns forward into +x, so a mover that used the world's z axis would fail.
// One second at speed 12 from x = 1 ends at 13.
TEST_F(CameraTest, MoveForwardTravelsAlongItsOwnForwardAxis) {
    GameObject& mover = object("Mover", {1.f, 0.f, 0.f}, Transform::euler({0.f, 90.f, 0.f}));
    mover.addComponent<MoveForward>().speed = 12;
    seconds(1);
    EXPECT_NEAR(mover.transform().position().x, 13.f, 1e-3f);
    EXPECT_NEAR(mover.transform().position().z, 0.f, 1e-4f);
}

}  // namespace
}  // namespace rb::game
