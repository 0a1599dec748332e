/*
 * Checks how a run switches between its chase camera, zoom camera and dashboard. The stored choice
 * picks the camera at the start, and ChangeCamera() then steps through the three in a ring, saving
 * each choice for the next run. gm->cameraCounter holds the camera the next press will show, so it
 * runs one ahead of the stored value. Traffic and pickups follow the shown camera through their
 * reference, except for the chase camera a run opens with.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace rb::game::test {
namespace {

// In the order of the stored values: 0 is the chase camera, 1 the zoom and 2 the dashboard.
enum class Shown { Chase, Zoom, Dashboard };

class CameraCycleTest : public RunFixture {
protected:
    void startEndless(int storedCamera) {
        // Must be stored before the run starts, since the start reads it to pick its first camera.
        GameStats::cameraCounter(storedCamera);
        startRun(Gametype::infinite);
        seconds(0.1);  // getValue runs after 0.05 s
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(gm->isGamePlayStart);
    }
    Camera* cameraOf(const Handle<GameObject>& o) { return o->getComponent<Camera>(); }

    // Compares each object with the expected state in both directions, so a camera left on by
    // mistake fails just like one that is missing.
    void expectShown(Shown s) {
        EXPECT_EQ(on(gm->PlayerCameras[0]), s == Shown::Chase);
        EXPECT_EQ(on(gm->zoomCamera), s == Shown::Zoom);
        EXPECT_EQ(on(gm->DashBoardCam), s == Shown::Dashboard);
        EXPECT_EQ(on(gm->DashBoard), s == Shown::Dashboard);
        EXPECT_EQ(on(gm->dashboardsound), s == Shown::Dashboard);
        // From the cockpit the car model is not drawn, but stays on the road for the traffic to hit.
        EXPECT_TRUE(on(car->BodyCar));
        for (MeshRenderer* r : car->BodyCar->getComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(r->enabled(), s != Shown::Dashboard) << r->gameObject().name();
        const Handle<GameObject> shownObj = s == Shown::Chase  ? gm->PlayerCameras[0]
                                            : s == Shown::Zoom ? gm->zoomCamera
                                                               : gm->DashBoardCam;
        EXPECT_EQ(car->cam.get(), cameraOf(shownObj));
    }
};

TEST_F(CameraCycleTest, FourPressesFromTheChaseCameraGiveZoomDashboardChaseZoom) {
    startEndless(0);
    expectShown(Shown::Chase);
    EXPECT_EQ(gm->cameraCounter, 1);
    EXPECT_FALSE(traffic->reference);  // the opening chase camera leaves the pools alone

    // stored is what the press saves and next is the counter it leaves. The first press uses
    // counter 1, saves 1 and moves on to 2; after the dashboard the counter wraps to 0.
    struct Step {
        Shown shown;
        int stored, next;
    };
    const Step steps[] = {{Shown::Zoom, 1, 2},
                          {Shown::Dashboard, 2, 0},
                          {Shown::Chase, 0, 1},
                          {Shown::Zoom, 1, 2}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        gm->ChangeCamera();
        expectShown(steps[i].shown);
        EXPECT_EQ(GameStats::cameraCounter(), steps[i].stored);
        EXPECT_EQ(gm->cameraCounter, steps[i].next);
        if (i == 1) {
            EXPECT_EQ(traffic->reference, gm->DashBoardCam);
            EXPECT_EQ(pickups->reference, gm->DashBoardCam);
        }
        if (i == 2) {
            // The dashboard camera stands still once off: the pools follow the chase camera again.
            EXPECT_EQ(traffic->reference, gm->PlayerCameras[0]);
            EXPECT_EQ(pickups->reference, gm->PlayerCameras[0]);
        }
    }
    EXPECT_EQ(traffic->reference, gm->zoomCamera);
    EXPECT_EQ(pickups->reference, gm->zoomCamera);

    // The choice outlives the run.
    nextRun();
    seconds(0.1);
    expectShown(Shown::Zoom);
    EXPECT_EQ(gm->cameraCounter, 2);
    // An opening zoom camera does set the reference, unlike the opening chase camera above.
    EXPECT_EQ(traffic->reference, gm->zoomCamera);
}

TEST_F(CameraCycleTest, TheDashboardMountsTheCockpitOnTheCarBody) {
    startEndless(2);
    expectShown(Shown::Dashboard);
    EXPECT_EQ(gm->cameraCounter, 0);
    EXPECT_FALSE(on(gm->LastCarCam));
    Transform& cockpit = gm->DashBoard->transform();
    EXPECT_EQ(cockpit.parent(), &car->playerBody->transform());
    EXPECT_EQ(cockpit.localPosition(), glm::vec3(0.f, -1.25f, 0.f));
    EXPECT_EQ(gm->carbody, car->playerBody);
}

TEST_F(CameraCycleTest, AFailingCameraStepIsLoggedAndDrivingStillStarts) {
    // Set before the start, because rewire is applied while the run is being built. Stored camera
    // 1 then needs the very object that is gone.
    rewire = [](GameManager& g) { g.zoomCamera.reset(); };
    startEndless(1);
    EXPECT_EQ(log_->count("The variable has not been assigned.Failed"), 1);
    EXPECT_EQ(gm->cameraCounter, 2);
    EXPECT_FALSE(on(gm->PlayerCameras[0]));  // as far as it got
}

TEST_F(CameraCycleTest, AnUnknownStoredCameraShowsNothingNew) {
    startEndless(5);
    // No camera matches 5, and the counter is still raised by one, without wrapping.
    EXPECT_EQ(gm->cameraCounter, 6);
    EXPECT_TRUE(on(gm->PlayerCameras[0]));  // as run start left it
    EXPECT_FALSE(on(gm->zoomCamera));
    EXPECT_FALSE(on(gm->DashBoardCam));
}

}  // namespace
}  // namespace rb::game::test
