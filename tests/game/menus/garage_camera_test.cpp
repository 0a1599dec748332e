// The garage's camera rigs: the self-turning orbit with its drag and wheel, the touch orbit with
// its pitch limits and pinch zoom.
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/menus/car_rotate_garage.h"
#include "game/menus/garage_orbit.h"
#include "game/menus/pinch_zoom.h"
#include "platform/input/input.h"

namespace rb::game {
namespace {

class GarageCameraTest : public test::GameFixture {
protected:
    GarageCameraTest() {
        Input::reset();
        target = &engine().createObject("Target");
        target->transform().setLocalPosition({5.f, 1.f, 0.f});
    }
    ~GarageCameraTest() override { Input::reset(); }
    // One frame whose input is written after the frame's start, as the app's event step does.
    void frame(const std::function<void()>& input = {}, float dt = kDt) {
        Input::beginFrame();
        if (input) input();
        engine().runFrame(dt);
    }
    // A finger laid down, moved `dx`, `dy` pixels at an even pace over `hold` seconds, then lifted.
    void drag(float dt, float hold, float dx, float dy) {
        const int n = static_cast<int>(hold / dt + 0.5f);
        frame([] { Input::touchDown(0, {500.f, 500.f}); }, dt);
        for (int i = 1; i <= n; ++i) {
            const glm::vec2 at = glm::vec2(500.f) + glm::vec2(dx, dy) * (static_cast<float>(i) / n);
            frame([at] { Input::touchMove(0, at); }, dt);
        }
        frame([dx, dy] { Input::touchUp(0, glm::vec2(500.f) + glm::vec2(dx, dy)); }, dt);
    }
    void coast(float dt, float s) {
        for (int i = static_cast<int>(s / dt + 0.5f); i > 0; --i) frame({}, dt);
    }
    static constexpr float kRates[] = {30.f, 60.f, 144.f, 240.f};
    Car_Rotate_Garage& rotating() {
        auto& c = engine().createObject("GarageCamera").addComponent<Car_Rotate_Garage>();
        c.target = target;
        return c;
    }
    GameObject* target = nullptr;
};

TEST_F(GarageCameraTest, TheSelfTurnSettlesAtHalfADegreePerFrameAndReversesThroughAStop) {
    Car_Rotate_Garage& cam = rotating();
    cam.autoRotateOn = true;
    // 600 frames are 10 s, enough for the turn to settle. The difference in yaw over one more
    // frame is then the speed in degrees per frame.
    for (int i = 0; i < 600; ++i) frame();
    float before = cam.rotationYAxis;
    frame();
    EXPECT_NEAR(cam.rotationYAxis - before, 0.5f, 0.01f);  // autoRotateSpeed / smoothTime

    cam.autoRotateReverse = true;
    // slowest starts above the steady 0.5 and keeps the smallest step in either direction. A turn
    // that flipped from 0.5 to -0.5 at once would leave it near 0.5.
    float slowest = 1.f, last = 0.f;
    for (int i = 0; i < 600; ++i) {
        before = cam.rotationYAxis;
        frame();
        last = cam.rotationYAxis - before;
        slowest = std::min(slowest, std::abs(last));
    }
    EXPECT_LT(slowest, 0.05f);  // it came to a stop on the way
    EXPECT_NEAR(last, -0.5f, 0.01f);
}

TEST_F(GarageCameraTest, ADragOnTheAreaTurnsNoFasterThanTheLimitAndOnlyWhilePressedThere) {
    Car_Rotate_Garage& cam = rotating();
    frame();
    // A drag before the press on the area turns nothing.
    frame([] { Input::touchDown(0, {100.f, 100.f}); });
    frame([] { Input::touchMove(0, {400.f, 100.f}); });
    EXPECT_FLOAT_EQ(cam.velocityX, 0.f);

    cam.OnPointerDown();
    EXPECT_TRUE(cam.shouldRotateObject);
    float x = 400.f, fastest = 0.f;
    for (int i = 0; i < 30; ++i) {
        x += 2000.f;  // far faster than any finger
        const float to = x;
        const float yaw = cam.rotationYAxis;
        frame([to] { Input::touchMove(0, {to, 100.f}); });
        fastest = std::max(fastest, cam.rotationYAxis - yaw);
    }
    // The two bounds belong together: the first shows that the limit holds, the second that the
    // drag really came close to it. The small margin covers rounding in the difference of two
    // yaws.
    EXPECT_LE(fastest, cam.maxVelocityX + 1e-4f);
    EXPECT_GT(fastest, cam.maxVelocityX * 0.9f);
    cam.OnPointerUP();
    EXPECT_FALSE(cam.shouldRotateObject);
    EXPECT_TRUE(log_->contains("onpointer down"));
    EXPECT_TRUE(log_->contains("onpointer up"));
    // Let go, it slows down by itself.
    for (int i = 0; i < 300; ++i) frame([] {});
    // 300 frames without any input are 5 s, in which the remaining speed has to die away.
    EXPECT_LT(std::abs(cam.velocityX), 0.01f);
}

// What the player sees is degrees per second: the spin and a drag must turn the car as far at any
// frame rate, however the speeds are counted inside.
TEST_F(GarageCameraTest, TheSpinAndADragTurnTheCarAsFarPerSecondAtAnyFrameRate) {
    float dragged[std::size(kRates)];
    for (std::size_t i = 0; i < std::size(kRates); ++i) {
        SCOPED_TRACE(kRates[i]);
        const float dt = 1.f / kRates[i];
        Car_Rotate_Garage& cam = rotating();
        cam.autoRotateOn = true;
        coast(dt, 10.f);  // settled
        float before = cam.rotationYAxis;
        coast(dt, 2.f);
        EXPECT_NEAR((cam.rotationYAxis - before) / 2.f, 30.f, 1.f);  // half a degree per 60 Hz frame

        cam.autoRotateOn = false;
        coast(dt, 10.f);  // the spin dies away
        cam.OnPointerDown();
        before = cam.rotationYAxis;
        drag(dt, 1.f, 120.f, 0.f);  // slow enough to stay under the limit
        cam.OnPointerUP();
        coast(dt, 6.f);
        dragged[i] = cam.rotationYAxis - before;
        engine().destroy(cam.gameObject());
        frame({}, dt);
    }
    EXPECT_GT(dragged[1], 60.f);
    for (std::size_t i = 0; i < std::size(kRates); ++i) {
        SCOPED_TRACE(kRates[i]);
        EXPECT_NEAR(dragged[i], dragged[1], dragged[1] * 0.03f);
    }
}

TEST_F(GarageCameraTest, TheWheelBringsTheCameraFiveCloserPerStepButNotPastItsLimit) {
    Car_Rotate_Garage& cam = rotating();
    cam.distance = 15.f;
    frame();
    frame([] { Input::addMouseScroll(10.f); });  // ten notches: one step of +1 on the axis
    EXPECT_FLOAT_EQ(cam.distance, 10.f);
    // Measured between the two objects, because the distance field alone would not show that the
    // camera has moved.
    EXPECT_NEAR(glm::distance(cam.transform().position(), target->transform().position()), 10.f, 1e-4f);
    // Another full step would lead from 10 to 5, past the new limit, so the distance stops at 8.
    cam.distanceMin = 8.f;
    frame([] { Input::addMouseScroll(10.f); });
    EXPECT_FLOAT_EQ(cam.distance, 8.f);
    // The camera stays level, looking at its target.
    EXPECT_FLOAT_EQ(cam.rotationXAxis, 0.f);
    EXPECT_NEAR(cam.transform().position().y, target->transform().position().y, 1e-4f);
}

TEST_F(GarageCameraTest, WithoutATargetTheOrbitOnlyWarns) {
    auto& cam = engine().createObject("GarageCamera").addComponent<Car_Rotate_Garage>();
    cam.transform().setLocalPosition({1.f, 2.f, 3.f});
    frame();
    frame();
    // One warning for each of the two frames, and the camera stays where it was put.
    EXPECT_EQ(log_->count("Orbit Camera - No Target Set"), 2);
    EXPECT_EQ(cam.transform().position(), glm::vec3(1.f, 2.f, 3.f));
    // A full turn is taken off before the limits apply: -400 becomes -40 and 370 becomes 10.
    // Clamped directly they would give -90 and 90.
    EXPECT_FLOAT_EQ(Car_Rotate_Garage::ClampAngle(-400.f, -90.f, 90.f), -40.f);
    EXPECT_FLOAT_EQ(Car_Rotate_Garage::ClampAngle(370.f, -90.f, 90.f), 10.f);
}

class TouchOrbitTest : public GarageCameraTest {
protected:
    TouchOrbitTest() {
        GameObject& rig = engine().createObject("Rig");
        GameObject& eye = engine().createObject("Eye", &rig.transform());
        // The zoom and the orbit sit on the same object, and the orbit reads the finger spread
        // through touchZoom. The frame at the end runs their start, so each test begins with a
        // distance of 10 and a pitch of 20.
        pinch = &eye.addComponent<PinchZoom>();
        orbit = &eye.addComponent<garageOrbit>();
        orbit->target = target;
        orbit->touchZoom = pinch;
        frame();
    }
    PinchZoom* pinch = nullptr;
    garageOrbit* orbit = nullptr;
};

TEST_F(TouchOrbitTest, OneFingerTurnsItButThePitchStaysWithinItsLimits) {
    EXPECT_FLOAT_EQ(orbit->tDistance, 10.f);
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, 20.f);
    // Each pass moves the finger 3000 pixels in 60 steps of 50. Moving down ends at the upper
    // pitch limit and moving up at the lower one. The finger is lifted in between, so the second
    // pass starts as a new touch and not as a jump.
    for (float dy : {-3000.f, 3000.f}) {  // far down, then far up
        frame([] { Input::touchDown(0, {500.f, 500.f}); });
        float y = 500.f;
        for (int i = 0; i < 60; ++i) {
            y += dy / 60.f;
            const float to = y;
            frame([to] { Input::touchMove(0, {500.f, to}); });
            // The limits are checked in every frame, so an overshoot that is corrected a frame
            // later would be caught as well.
            EXPECT_GE(orbit->rotationXAxis, orbit->yMinLimit);
            EXPECT_LE(orbit->rotationXAxis, orbit->yMaxLimit);
        }
        frame([y] { Input::touchUp(0, {500.f, y}); });
        EXPECT_FLOAT_EQ(orbit->rotationXAxis, dy < 0 ? orbit->yMaxLimit : orbit->yMinLimit);
    }
}

TEST_F(TouchOrbitTest, OneFingerTurnsItAsFarAtAnyFrameRate) {
    glm::vec2 turned[std::size(kRates)];
    for (std::size_t i = 0; i < std::size(kRates); ++i) {
        const float dt = 1.f / kRates[i];
        orbit->rotationYAxis = 0.f;
        orbit->rotationXAxis = 20.f;
        drag(dt, 0.5f, 300.f, -150.f);
        coast(dt, 6.f);
        turned[i] = {orbit->rotationYAxis, orbit->rotationXAxis};
    }
    EXPECT_GT(turned[1].x, 40.f);  // a real turn, up as well as round, within the pitch limits
    EXPECT_GT(turned[1].y, 40.f);
    EXPECT_LT(turned[1].y, orbit->yMaxLimit);
    for (std::size_t i = 0; i < std::size(kRates); ++i) {
        SCOPED_TRACE(kRates[i]);
        EXPECT_NEAR(turned[i].x, turned[1].x, turned[1].x * 0.03f);
        EXPECT_NEAR(turned[i].y, turned[1].y, (turned[1].y - 20.f) * 0.03f);
    }
}

TEST_F(TouchOrbitTest, FingersTwentyPixelsApartLowerTheWantedDistanceByOneAndThreeFingersDoNothing) {
    frame([] {
        Input::touchDown(0, {400.f, 400.f});
        Input::touchDown(1, {500.f, 400.f});
    });
    // The first frame sets the starting gap of 100 pixels and this one widens it to 120. The
    // change of 20 is what touchWhell reports, and it lowers the wanted distance from 10 to 9.
    frame([] {
        Input::touchMove(0, {390.f, 400.f});
        Input::touchMove(1, {510.f, 400.f});
    });
    EXPECT_FLOAT_EQ(pinch->touchWhell, 20.f);
    EXPECT_NEAR(orbit->tDistance, 9.f, 1e-4f);
    const float eased = orbit->distance;
    EXPECT_LT(eased, 10.f);  // the camera follows the wanted distance
    EXPECT_GT(eased, 9.f);

    // The third finger lands in a frame of its own. The gap between the first two then grows from
    // 120 to 300, a change that would zoom with two fingers but must count as 0 with three.
    frame([] { Input::touchDown(2, {800.f, 800.f}); });
    frame([] {
        Input::touchMove(0, {300.f, 400.f});
        Input::touchMove(1, {600.f, 400.f});
    });
    EXPECT_FLOAT_EQ(pinch->touchWhell, 0.f);
    EXPECT_NEAR(orbit->tDistance, 9.f, 1e-4f);
}

TEST_F(TouchOrbitTest, SwitchedOffItStoresItsAnglesAndWantedDistance) {
    // Switching the object off stores the values at once, without a frame. None has run since
    // tDistance was set either, so the eased distance cannot have reached 12 and the stored value
    // must be the wanted one.
    orbit->rotationYAxis = 33.f;
    orbit->tDistance = 12.f;
    orbit->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(prefs().getFloat("rotationYAxis"), 33.f);
    EXPECT_FLOAT_EQ(prefs().getFloat("rotationXAxis"), 20.f);
    EXPECT_FLOAT_EQ(prefs().getFloat("distance"), 12.f);
}

}  // namespace
}  // namespace rb::game
