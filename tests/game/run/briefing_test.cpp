// The level briefing, the tutorial screens and the number forms their texts use.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/run/number_format.h"
#include "game/run/run_fixture.h"
#include "game/run/tutorial_manager.h"

namespace rb::game::test {
namespace {

using BriefingTest = RunFixture;

// The distance text is the mission's length divided by 1000 with no needless zeros: 2500 gives
// 2.5. The double spaces in the expected texts count, as the comparison is exact.
TEST_F(BriefingTest, AMissionBriefingStatesItsDistanceInKilometresAndStopsTheClock) {
    startRun(Gametype::Mission);  // mission 0: 2500 units
    frames(2);
    EXPECT_TRUE(on(gm->levelDescription));
    EXPECT_EQ(briefing->title_text->text, "MISSION OBJECTIVE");
    EXPECT_TRUE(on(briefing->mission_objectives));
    EXPECT_FALSE(on(briefing->challenge_objectives));
    EXPECT_EQ(briefing->cr_distance->text, "Drive  2.5  Km");
    EXPECT_EQ(briefing->cr_disc->text, "Reach the finish in 60 seconds");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(gm->EngineSource->mute());
    EXPECT_TRUE(on(gm->timerImage));

    // Nothing of the run moves while it is open, its own button still works.
    const float held = gm->LevelTime;
    // Two seconds of real time with the game clock at zero: the mission time must not move at all.
    seconds(2);
    EXPECT_FLOAT_EQ(gm->LevelTime, held);
    EXPECT_EQ(gm->Scoretxt->text, "");
    EXPECT_FALSE(gm->isGamePlayStart);

    // Emptied so that front() is the first line the skip itself writes, not one from the run's
    // start.
    log_.sink().clear();
    gm->LvlDesSkipCallback();
    ASSERT_FALSE(log_->lines().empty());
    EXPECT_EQ(log_->lines().front().text, "SkipIntro...........");
    EXPECT_EQ(log_->lines().front().level, LogLevel::Error);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(on(gm->levelDescription));
    EXPECT_FALSE(gm->EngineSource->mute());
    for (auto& b : gm->controlbtns) EXPECT_TRUE(on(b));
    EXPECT_TRUE(gm->isGamePlayStart);
    EXPECT_FALSE(gm->carbody);  // the camera and car body follow 0.05 s later
    seconds(0.1);
    EXPECT_EQ(gm->carbody, car->playerBody);
    // The mission time counts down, so a clock that runs again shows as a smaller value.
    EXPECT_LT(gm->LevelTime, held);
}

TEST_F(BriefingTest, AChallengeBriefingStatesItsThreeTargetsWithoutDecimals) {
    // Chosen before startRun, because the briefing takes its three targets from this selection.
    challengeSelection.CurrentChallenge = 0;  // 3 km, 10 near misses, 20 s
    startRun(Gametype::Challenge);
    frames(2);
    EXPECT_EQ(briefing->title_text->text, "CHALLENGE OBJECTIVE");
    EXPECT_TRUE(on(briefing->challenge_objectives));
    EXPECT_FALSE(on(briefing->mission_objectives));
    EXPECT_EQ(briefing->ch_distance_text->text, "Drive  3  Km");
    EXPECT_EQ(briefing->ch_nearmiss_text->text, "Do  10  Near Miss");
    EXPECT_EQ(briefing->ch_time_text->text, "Keep Speed 80Km/h for  20  Seconds");
    // The targets are kept as floats, yet their texts must read 3, 10 and 20 with no decimal part.
    EXPECT_FLOAT_EQ(briefing->distance, 3.f);
    EXPECT_FLOAT_EQ(briefing->nearmiss, 10.f);
    EXPECT_FLOAT_EQ(briefing->time, 20.f);
    // Unlike a mission, a challenge shows no timer.
    EXPECT_FALSE(on(gm->timerImage));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
}

TEST_F(BriefingTest, EveryClosedBriefingRaisesTutorialByOne) {
    // Starts from 4 rather than 0 to show that closing a briefing adds one to what is stored,
    // instead of just setting a flag.
    prefs().setInt("Tutorial", 4);
    startRun(Gametype::Mission);
    frames(1);
    closeBriefing();
    EXPECT_EQ(prefs().getInt("Tutorial"), 5);
    nextRun();
    closeBriefing();
    EXPECT_EQ(prefs().getInt("Tutorial"), 6);
    EXPECT_EQ(GameStats::Tutorail(), 1);  // the other key only says a run was briefed

    // Edited by hand up to the profile's limit, the count stays there rather than wrapping round.
    prefs().setInt("Tutorial", std::numeric_limits<int>::max());
    // One more step from the largest int would overflow, which is undefined for signed numbers in
    // C++, so the count has to stop at 2147483647.
    nextRun();
    closeBriefing();
    EXPECT_EQ(prefs().getInt("Tutorial"), std::numeric_limits<int>::max());
}

// Needs no run: the manager works on a plain list of screen objects, which make() supplies.
class TutorialTest : public rb::test::GameFixture {
protected:
    TutorialManager& make(int screens) {
        GameObject& root = engine().createObject("TutorialManager");
        auto& t = root.addComponent<TutorialManager>();
        for (int i = 0; i < screens; ++i) {
            GameObject& s = engine().createObject("Screen" + std::to_string(i), &root.transform());
            // Hidden from the start, so a screen found visible later was switched on by the
            // manager.
            s.setActive(false);
            t.NextObjectOn.push_back(&s);
        }
        return t;
    }
    // Writes the screens as a row of digits, 1 for a visible one, so that one comparison covers
    // the whole list: "0010" means screen 2 and no other.
    static std::string shown(const TutorialManager& t) {
        std::string out;
        for (auto& s : t.NextObjectOn) out += s->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST_F(TutorialTest, AFreshProfileSeesTheFirstScreenAndASeenOneNothing) {
    auto& fresh = make(4);
    frames(1);
    EXPECT_EQ(shown(fresh), "1000");

    // Stored before the second manager gets its first frame, which is when the first screen would
    // be opened.
    prefs().setInt("Tutorial", 1);
    auto& seen = make(4);
    frames(1);
    EXPECT_EQ(shown(seen), "0000");
}

TEST_F(TutorialTest, ScreenThreeMarksTheTutorialAsSeenAndOtherScreensDoNot) {
    auto& t = make(4);
    frames(1);
    t.ClickNextMove(2);
    EXPECT_EQ(shown(t), "0010");
    // Opening screen 2 leaves the count at 0, and the number at the end of the logged line is that
    // stored count; after screen 3 both read 1.
    EXPECT_EQ(prefs().getInt("Tutorial"), 0);
    EXPECT_TRUE(log_->contains("chk tutorial btn value0"));

    t.ClickNextMove(3);
    EXPECT_EQ(shown(t), "0001");
    EXPECT_EQ(prefs().getInt("Tutorial"), 1);
    EXPECT_TRUE(log_->contains("chk tutorial btn value1"));

    t.ClickNextMove(9);  // outside the list: all hidden
    EXPECT_EQ(shown(t), "0000");
}

TEST_F(TutorialTest, AMissingScreenIsLoggedWithFailedAndEndsTheStep) {
    auto& t = make(3);
    frames(1);
    ASSERT_TRUE(t.NextObjectOn[0]->activeSelf());
    // Taken before the insertion, which moves this screen from index 2 to index 3.
    Handle<GameObject> last = t.NextObjectOn[2];
    t.NextObjectOn.insert(t.NextObjectOn.begin() + 1, Handle<GameObject>());
    // The list is now screen 0, the gap, and the two other screens, so index 3 is the last screen.
    // Had the step gone past the gap, that screen would be visible and the tutorial marked as
    // seen; both are checked below.
    t.ClickNextMove(3);
    EXPECT_TRUE(log_->contains("The variable has not been assigned.Failed"));
    // Screen 0 was hidden before the gap; the rest was not reached.
    EXPECT_FALSE(t.NextObjectOn[0]->activeSelf());
    EXPECT_FALSE(last->activeSelf());
    EXPECT_EQ(prefs().getInt("Tutorial"), 0);
}

// Halves go away from zero: 2.5 gives 3, where rounding to even would give 2, and -1.5 gives -2. A
// small negative such as -0.4 must print as 0, without a minus sign.
TEST(NumberFormat, WholeNumbersRoundToTheNearest) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"}, {0.49, "0"}, {0.5, "1"}, {1.5, "2"}, {2.5, "3"}, {87.6, "88"},
        {1999.5, "2000"}, {-0.4, "0"}, {-1.5, "-2"}, {123456.0, "123456"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(formatF0(v), want) << v;
}

// 0.1f is not exactly a tenth, so printing all its digits would show a tail; the shortest form
// that fits the float is wanted. Very large and very small values switch to an exponent with a
// sign and at least two digits, as in 1E-06.
TEST(NumberFormat, TheGeneralFormShowsOnlyTheDigitsNeeded) {
    const std::pair<float, const char*> cases[] = {
        {2.5f, "2.5"}, {3.f, "3"}, {30.f, "30"}, {12.5f, "12.5"}, {0.f, "0"},
        {0.1f, "0.1"}, {-4.25f, "-4.25"}, {2500.f, "2500"}, {1e15f, "1E+15"}, {1e-6f, "1E-06"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(formatGeneral(v), want) << v;
}

}  // namespace
}  // namespace rb::game::test
