// Which camera is the main camera and which one the renderer draws, as cameras go on and off.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace rb {
namespace {

class Cameras : public ::testing::Test {
protected:
    Camera& camera(const char* name, const char* tag = "Untagged", float depth = 0.f) {
        GameObject& o = engine.createObject(name);
        o.setTag(tag);
        Camera& c = o.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    Engine engine;
};

TEST_F(Cameras, DefaultsMatchAPlainPerspectiveCamera) {
    Camera& c = camera("Cam");
    EXPECT_FLOAT_EQ(c.fieldOfView, 60.f);
    EXPECT_FALSE(c.fog);
    EXPECT_LT(c.nearClip, c.farClip);
}

TEST_F(Cameras, MainIsTheFirstCameraOnThatIsTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    camera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);

    Camera& chase = camera("Chase", "MainCamera");
    Camera& zoom = camera("Zoom", "MainCamera");
    engine.runFrame(1 / 60.f);
    EXPECT_EQ(Camera::main(), &chase);

    chase.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), &zoom);
    zoom.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    // Switched back on, the chase camera now comes after the zoom camera.
    chase.gameObject().setActive(true);
    zoom.setEnabled(true);
    EXPECT_EQ(Camera::main(), &chase);
    chase.setEnabled(false);
    chase.setEnabled(true);
    EXPECT_EQ(Camera::main(), &zoom);

    // The tag is read when asked, not when the camera went on.
    zoom.gameObject().setTag("Untagged");
    EXPECT_EQ(Camera::main(), &chase);
}

TEST_F(Cameras, TheDrawnCameraHasTheHighestDepthAndTiesGoToTheLastSwitchedOn) {
    EXPECT_EQ(Camera::drawn(), nullptr);
    Camera& low = camera("Low", "Untagged", -1.f);
    Camera& high = camera("High", "Untagged", 2.f);
    Camera& alsoLow = camera("AlsoLow", "Untagged", -1.f);
    EXPECT_EQ(Camera::drawn(), &high);
    EXPECT_EQ(Camera::allCameras().size(), 3u);

    high.gameObject().setActive(false);
    EXPECT_EQ(Camera::drawn(), &alsoLow);
    low.gameObject().setActive(false);
    low.gameObject().setActive(true);
    EXPECT_EQ(Camera::drawn(), &low);

    // Depth is read when asked.
    alsoLow.depth = 5.f;
    EXPECT_EQ(Camera::drawn(), &alsoLow);

    engine.destroy(alsoLow.gameObject());
    engine.runFrame(1 / 60.f);
    EXPECT_EQ(Camera::drawn(), &low);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace rb
