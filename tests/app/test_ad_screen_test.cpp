// The test network's full-screen ad in a window: shown over the scene while an ad plays, with its
// countdown, and closed by its close button, which no press behind it can reach.
#include <gtest/gtest.h>

#include "app/test_ad_screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rb::app {
namespace {

class TestAdScreenTest : public ::testing::Test {
protected:
    TestAdScreenTest() : network(config()), screen(engine, network) {
        engine.createObject("EventSystem").addComponent<EventSystem>();
        // A button of the game under where the ad's close button will be.
        GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& b = engine.createObject("GameButton", &canvas.transform());
        b.addComponent<RectTransform>();  // the whole screen
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.add([this] { ++gameClicks; });
        engine.addHook(FramePhase::Render, [this] { screen.update(); });
    }
    static TestAdNetworkConfig config() {
        TestAdNetworkConfig c;
        c.loadDelaySeconds = 0.1;
        c.videoLengthSeconds = 2;
        c.closeByItself = false;  // as in a window: the player closes it
        return c;
    }
    void frame(const std::function<void()>& input = {}) {
        Input::beginFrame();
        if (input) input();
        network.pump();
        engine.runFrame(1 / 60.f);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
    }
    GameObject* closeButton() { return engine.find("TestAdClose"); }
    std::string countdown() {
        GameObject* o = engine.find("Countdown");
        return o ? o->getComponent<Text>()->text : "";
    }

    Platform platform;  // a 1920x1080 screen
    Engine& engine = platform.engine();
    TestAdNetwork network;
    TestAdScreen screen;
    int gameClicks = 0;
    bool closed = false, rewarded = false;
};

TEST_F(TestAdScreenTest, ARewardedVideoIsShownWithItsCountdownAndClosesByItsButton) {
    frame();
    EXPECT_EQ(closeButton(), nullptr) << "nothing shows while no ad plays";
    network.loadRewarded({});
    seconds(0.2);
    ASSERT_TRUE(network.isRewardedReady());
    AdShowListener l;
    l.onClosed = [this] { closed = true; };
    l.onEarnedReward = [this] { rewarded = true; };
    network.showRewarded(l);
    frame();
    frame();
    ASSERT_NE(closeButton(), nullptr);
    EXPECT_EQ(countdown(), "Reward in 2 s  -  closing now forfeits it");
    // Drawn every frame, the countdown is rewritten where it stands rather than made anew (which
    // allocated a string a frame): its storage stays the same through the whole video.
    const std::string& text = engine.find("Countdown")->getComponent<Text>()->text;
    const char* storage = text.data();
    int moved = 0;
    for (int i = 0; i < static_cast<int>(2.1 * 60); ++i) {
        frame();
        moved += text.data() != storage;
    }
    EXPECT_EQ(moved, 0) << "frames that gave the countdown new storage";
    EXPECT_EQ(countdown(), "Reward earned  -  close to go back");
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(closed) << "it waits for the close button";

    // The close button, at the top right, over the game's own button.
    const glm::vec2 at = closeButton()->getComponent<Image>()->screenRect()->center();
    frame([&] { Input::touchDown(0, at); });
    frame([&] { Input::touchUp(0, at); });
    frame();
    frame();
    EXPECT_TRUE(closed);
    EXPECT_EQ(closeButton(), nullptr) << "the screen goes with the ad";
    EXPECT_EQ(gameClicks, 0) << "the press behind the ad reached the game";
}

}  // namespace
}  // namespace rb::app
