// A revive video earned during the revive offer resumes the run behind the resume countdown.
#include <gtest/gtest.h>

#include "game/ads/vorpex_ad_controller.h"
#include "game/run/run_fixture.h"
#include "platform/adnet/test_ad_network.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/input.h"

namespace rb::game::test {
namespace {

class ReviveRewardTest : public RunFixture {
protected:
    ReviveRewardTest() {
        VorpexAdController::setNetwork(&net);
        ads = &engine().createObject("Ads").addComponent<VorpexAdController>();
    }
    ~ReviveRewardTest() override { VorpexAdController::setNetwork(nullptr); }

    // Drives an endless run into the revive offer: three counted hits take the three hearts.
    void openReviveOffer() {
        startRun(Gametype::infinite);
        seconds(0.1);
        car->speed = 60.f;
        sounds->boosterSource->play();  // a nitro sound that the offer holds
        for (int i = 0; i < 3; ++i) {
            car->isHitWithAI = true;
            gm->LevelFailedCallBack();
            gm->HealthSystem();
            if (i < 2) seconds(0.6);
        }
        ASSERT_TRUE(on(gm->ReviveReward_Panel));
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    }

    // Videos load in 0.5 s and play for 1 s.
    TestAdNetwork net{{true, 0.5, 1.0, TestAdNetworkConfig::Failure::None, true}};
    VorpexAdController* ads = nullptr;
};

TEST_F(ReviveRewardTest, EarnedVideoResumesBehindTheCountdownWithTheRunStillFrozen) {
    seconds(1.5);  // start-up of the controller: the rewarded video is loaded
    ASSERT_TRUE(net.isRewardedReady());
    openReviveOffer();
    AudioListener::setPause(true);  // as a pause on the way would have left it
    sounds->audioSource->setMute(true);
    ASSERT_TRUE(sounds->EngineSource->isPaused());
    ASSERT_TRUE(sounds->boosterSource->isPaused());

    gm->WatchAdToRevive();
    EXPECT_EQ(ads->Option, 8);
    seconds(1.05);  // the video plays to its end: earned, then closed
    ASSERT_TRUE(log_->contains("The reward ad closed."));
    EXPECT_FALSE(log_->contains("The reward ad earned......."));
    seconds(0.25);
    EXPECT_TRUE(on(gm->ReviveReward_Panel));
    seconds(0.1);

    EXPECT_TRUE(log_->contains("The reward ad earned......."));
    EXPECT_FALSE(on(gm->ReviveReward_Panel));
    EXPECT_TRUE(on(gm->ResumeCounter));
    EXPECT_FALSE(on(gm->AllgamePlayBtns));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(sounds->EngineSource->isPaused());
    EXPECT_FALSE(sounds->audioSource->mute());
    EXPECT_FALSE(sounds->boosterSource->isPaused());
    EXPECT_FALSE(log_->containsSubstring("Reward not Assigned"));
    seconds(1.0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_FALSE(gm->isGameOver);
}

TEST_F(ReviveRewardTest, AReviveEarnedWhileThePlayerIsAwayKeepsTheSoundHeldUntilTheyComeBack) {
    seconds(1.5);
    openReviveOffer();
    gm->WatchAdToRevive();
    Input::setFocus(false);  // the player leaves the window while the video plays
    seconds(1.4);
    ASSERT_TRUE(on(gm->ResumeCounter));  // the revive was granted
    EXPECT_TRUE(AudioListener::pause());
    Input::setFocus(true);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(ReviveRewardTest, NoThanksWhileTheEarnedReviveIsOnItsWayIsNotAFailure) {
    // The offer shows again for a moment between the video's end and the revive it earned; a
    // press on NO THANKS there must not end a run that is about to go on.
    seconds(1.5);
    openReviveOffer();
    gm->WatchAdToRevive();
    seconds(1.05);
    ASSERT_TRUE(log_->contains("The reward ad closed."));
    ASSERT_TRUE(on(gm->ReviveReward_Panel));
    gm->CancelAdForRevive();
    seconds(0.5);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_FALSE(on(gm->lvlFailPanel));
    EXPECT_TRUE(on(gm->ResumeCounter));
}

}  // namespace
}  // namespace rb::game::test
