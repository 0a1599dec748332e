#include <string>

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "platform/core/references.h"

namespace rb::game::test {
namespace {

const glm::vec4 kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
const glm::vec4 kWhite{1.f};

struct TypeCase {
    Splash::Gametype type;
    bool briefing;       // the briefing opens with the clock stopped
    bool healthBar;
    bool challengeDisplay;
};

class RunStartByType : public RunFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(RunStartByType, ShowsTheChosenCarAndTheDisplayOfTheGameType) {
    const TypeCase c = GetParam();
    GameStats::CurrentCar(1);
    challengeSelection.CurrentChallenge = 2;
    startRun(c.type);
    frames(1);

    EXPECT_FALSE(on(gm->Cars[0]));
    EXPECT_TRUE(on(gm->Cars[1]));
    EXPECT_FALSE(on(gm->Cars[2]));
    EXPECT_FLOAT_EQ(car->maxSpeed, 150.f);
    EXPECT_FALSE(on(gm->ResumeCounter));
    EXPECT_EQ(on(gm->PlayerHealthBar), c.healthBar);
    EXPECT_EQ(on(gm->levelDescription), c.briefing);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.briefing ? 0.f : 1.f);
    EXPECT_EQ(sounds->EngineSource->mute(), c.briefing);
    EXPECT_TRUE(sounds->EngineSource->isPlaying());
    for (auto& o : gm->challengesObjs) EXPECT_EQ(on(o), c.challengeDisplay);
    // The course's reward is taken whatever is played.
    EXPECT_EQ(gm->challengeReward, 2000);
    // The chase camera is the car's camera from the start.
    EXPECT_EQ(car->cam.get(), gm->PlayerCameras[0]->getComponent<Camera>());

    // Endless and free runs go live by themselves 0.05 s later; the others wait for the briefing.
    seconds(0.1);
    EXPECT_EQ(gm->isGamePlayStart, !c.briefing);
    EXPECT_TRUE(gm->isGameStart);
    EXPECT_FALSE(log_.sink().containsSubstring("has not been assigned"));
}

INSTANTIATE_TEST_SUITE_P(
    GameTypes, RunStartByType,
    ::testing::Values(TypeCase{Splash::Gametype::Mission, true, false, false},
                      TypeCase{Splash::Gametype::Challenge, true, true, true},
                      TypeCase{Splash::Gametype::infinite, false, true, false},
                      TypeCase{Splash::Gametype::freeMode, false, false, false}),
    [](const auto& info) {
        switch (info.param.type) {
            case Splash::Gametype::Mission: return std::string("Mission");
            case Splash::Gametype::Challenge: return std::string("Challenge");
            case Splash::Gametype::infinite: return std::string("Endless");
            case Splash::Gametype::freeMode: return std::string("Free");
        }
        return std::string();
    });

using RunStartTest = RunFixture;

TEST_F(RunStartTest, AMissionTakesItsTargetsFromTheCatalogueAndItsChapterFromTheLevel) {
    GameStats::CurrentLevel(6);
    missionSelection.CurrentMission = 1;
    startRun(Gametype::Mission);
    frames(1);

    EXPECT_EQ(chapterSelection.CurrentChapter, 2);
    EXPECT_FLOAT_EQ(gm->LevelDistance, 3000.f);
    EXPECT_FLOAT_EQ(gm->LevelTime, 45.f);
    EXPECT_FALSE(gm->isLevelTimeActive);
    EXPECT_EQ(gm->levelReward, 700);
    EXPECT_TRUE(on(gm->ProgressSlider->gameObject()));
    EXPECT_FALSE(on(gm->timerImage));  // its clock does not run: no timer to show
    EXPECT_EQ(GameStats::Tutorail(), 1);
    EXPECT_EQ(prefs().getInt("Tutorial", 0), 0);  // a separate key, raised only by the briefing
}

struct ChallengeCase {
    int course;
    std::string time, distance, nearMiss;
};

class ChallengeStart : public RunFixture, public ::testing::WithParamInterface<ChallengeCase> {};

TEST_P(ChallengeStart, TakesTheCourseTargetsAndWritesTheTotals) {
    const ChallengeCase c = GetParam();
    challengeSelection.CurrentChallenge = c.course;
    startRun(Gametype::Challenge);
    frames(1);

    const auto& rec = challenges.ChallengeMode[static_cast<std::size_t>(c.course)];
    EXPECT_FLOAT_EQ(gm->ChallengeDistance, rec.distance);
    EXPECT_FLOAT_EQ(gm->RequireChallengeTime, rec.time);
    EXPECT_EQ(gm->isChallengeTimeActive, rec.istimeActive);
    EXPECT_EQ(gm->RequirenearMiss, rec.NeartoMiss);
    EXPECT_EQ(gm->Totalchallengetimertxt->text, c.time);
    EXPECT_EQ(gm->Totalchallengedistance->text, c.distance);
    EXPECT_EQ(gm->TotalchallengeNeartomisstxt->text, c.nearMiss);
    EXPECT_GE(chapterSelection.CurrentChapter, 0);
    EXPECT_LE(chapterSelection.CurrentChapter, 3);
    EXPECT_EQ(GameStats::Tutorail(), 1);
    EXPECT_FALSE(on(gm->timerImage));  // challenges have no mission clock
}

INSTANTIATE_TEST_SUITE_P(Courses, ChallengeStart,
                         ::testing::Values(ChallengeCase{0, "/ 20 S", "/ 3", "/ 10"},
                                           ChallengeCase{1, "/ 0 S", "/ 2", "/ 5"},
                                           // The distance rounds; the time keeps its digits.
                                           ChallengeCase{2, "/ 12.5 S", "/ 5", "/ 12"}));

TEST_F(RunStartTest, ChallengeChaptersAreDrawnFromAllFour) {
    bool seen[4] = {};
    for (int run = 0; run < 40; ++run) {
        if (run == 0)
            startRun(Gametype::Challenge);
        else
            nextRun();
        frames(1);
        const int ch = chapterSelection.CurrentChapter;
        ASSERT_GE(ch, 0);
        ASSERT_LE(ch, 3);
        seen[ch] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(RunStartTest, MissionAndChallengeRunsAlternateTheTrafficDirection) {
    // The first such run of a process has oncoming traffic.
    startRun(Gametype::Mission);
    EXPECT_EQ(splash->mode, Splash::Mode::TwoWay);
    nextRun();
    EXPECT_EQ(splash->mode, Splash::Mode::OneWay);
    nextRun();
    EXPECT_EQ(splash->mode, Splash::Mode::TwoWay);
    EXPECT_EQ(Splash::RandomEnv, 3);

    // Endless runs keep the direction their menu chose and do not count.
    splash->gametype = Gametype::infinite;
    splash->mode = Splash::Mode::OneWay;
    nextRun();
    EXPECT_EQ(splash->mode, Splash::Mode::OneWay);
    EXPECT_EQ(Splash::RandomEnv, 3);

    splash->gametype = Gametype::Challenge;
    nextRun();
    EXPECT_EQ(splash->mode, Splash::Mode::OneWay);  // the fourth counted run
    EXPECT_EQ(Splash::RandomEnv, 4);
}

TEST_F(RunStartTest, CreationSetsTheMasterVolumeFromTheStoredMusicLevel) {
    prefs().setFloat("Music", 0.4f);
    startRun(Gametype::infinite);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_EQ(GameManager::instance.get(), gm);
}

class ControlScheme : public RunFixture, public ::testing::WithParamInterface<int> {
protected:
    void expectScheme(int scheme) {
        const Handle<GameObject> panels[] = {gm->autoRaceControl, gm->ManualControl, gm->tiltContrlBtn};
        const Handle<Button> choosers[] = {gm->autoRace_btn, gm->Manual_btn, gm->tilt_Btn};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("scheme " + std::to_string(i));
            EXPECT_EQ(on(panels[i]), i == scheme);
            EXPECT_EQ(tintOf(choosers[i]), i == scheme ? kYellow : kWhite);
            EXPECT_FLOAT_EQ(scaleOf(choosers[i]), i == scheme ? 1.2f : 1.f);
        }
    }
};

TEST_P(ControlScheme, RunStartShowsTheStoredSchemeAndMarksItsChooser) {
    GameStats::ControlSelection(GetParam());
    startRun(Gametype::infinite);
    frames(1);
    expectScheme(GetParam());
}

TEST_P(ControlScheme, ChoosingASchemeStoresItAndMovesTheMark) {
    startRun(Gametype::infinite);
    frames(1);
    const int other = (GetParam() + 1) % 3;
    gm->ControlSet(other);
    gm->ControlSet(GetParam());
    EXPECT_EQ(GameStats::ControlSelection(), GetParam());
    expectScheme(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Schemes, ControlScheme, ::testing::Values(0, 1, 2));

TEST_F(RunStartTest, AnUnknownSchemeIsStoredButChangesNothingOnScreen) {
    GameStats::ControlSelection(1);
    startRun(Gametype::infinite);
    frames(1);
    gm->ControlSet(7);
    EXPECT_EQ(GameStats::ControlSelection(), 7);
    EXPECT_TRUE(on(gm->ManualControl));
    EXPECT_FALSE(on(gm->autoRaceControl));
    EXPECT_EQ(tintOf(gm->Manual_btn), kYellow);
}

TEST_F(RunStartTest, AStoredUnknownSchemeLeavesTheControlsAsTheSceneHasThem) {
    GameStats::ControlSelection(4);
    startRun(Gametype::infinite);
    frames(1);
    EXPECT_FALSE(on(gm->autoRaceControl));
    EXPECT_FALSE(on(gm->ManualControl));
    EXPECT_FALSE(on(gm->tiltContrlBtn));
    EXPECT_FLOAT_EQ(scaleOf(gm->autoRace_btn), 1.f);
}

TEST_F(RunStartTest, AMissingReferenceIsLoggedAndEndsTheStartWhereItOccurred) {
    GameStats::CurrentCar(1);
    rewire = [](GameManager& g) { g.CarSpeed = {120}; };  // no top speed for car 1
    startRun(Gametype::infinite);
    frames(1);
    // The car was shown, then the missing top speed ended the step.
    EXPECT_TRUE(on(gm->Cars[1]));
    EXPECT_EQ(log_.sink().lines().back().level, LogLevel::Error);
    EXPECT_FLOAT_EQ(car->maxSpeed, 0.f);
    EXPECT_TRUE(gm->isInvoking("LateDisplay"));
    EXPECT_FALSE(gm->isInvoking("getValue"));  // the game-type step was not reached
    frames(5);                                 // and the run keeps going
    EXPECT_TRUE(gm->isGameStart);
}

}  // namespace
}  // namespace rb::game::test

namespace rb::game::test {
namespace {

// The test scene stands in for the game's around the run controller and the briefing: it must
// wire every reference of theirs that the game's builders wire, so that no test runs them without
// a field the game would give them. (The car's controller, the pools and the clips are switched
// off or left out on purpose.)
TEST_F(RunStartTest, TheTestSceneWiresTheRunControllerAsTheGameDoes) {
    startRun(Gametype::Mission);
    std::vector<std::string> unwired;
    for (const std::string& ref : unwiredReferences(engine().activeScene()))
        if (ref.find(": GameManager.") != std::string::npos || ref.find(": LevelDescriptionScript.") != std::string::npos)
            unwired.push_back(ref);
    EXPECT_EQ(unwired, std::vector<std::string>{});
}

}  // namespace
}  // namespace rb::game::test
