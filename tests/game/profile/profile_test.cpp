/*
 * Tests the start-up checks and the stored player profile against the fixture's engine, device,
 * log and preference store. Most boot tests register a small build list, load scene 0 and run a
 * frame, because the first-launch seeding shows up in that frame and not at the load itself. The
 * profile properties are static functions over the current preference store, so other tests call
 * them with no scene at all. Instance pointers and flags are static too and outlive a single test,
 * which is why they are cleared after each one.
 */
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/game_stats.h"
#include "game/profile/my_global_values.h"
#include "game/profile/splash.h"
#include "platform/render/render_settings.h"
#include "platform/store/prefs.h"

namespace rb::game {
namespace {

using test::GameFixture;

class ProfileTest : public GameFixture {
protected:
    // A boot scene of its own: the boot object with the profile component, as the game builds it.
    void useBootScene() {
        // Index 0 is the boot scene that loadSceneNow(0) opens. "UI" carries a second GameStats on
        // an object with another name, so a test can tell which of the two became the instance.
        engine().setBuildList({
            {"Boot", [](Scene& s) {
                 GameObject& o = s.createObject("Splash");
                 o.addComponent<GameStats>();
                 o.addComponent<Splash>();
             }},
            {"UI", [](Scene& s) { s.createObject("GameStats").addComponent<GameStats>(); }},
        });
    }
    void TearDown() override {
        // These statics would otherwise carry one test's objects and settings into the next.
        Splash::_instance.reset();
        GameStats::Instance.reset();
        Splash::RandomEnv = 0;
    }
};

TEST_F(ProfileTest, MemoryBandsJoinWithoutGaps) {
    struct Case {
        int mb;
        int limit;  // -1: quits
    };
    // Each band is probed on both sides of its edge: 499 quits and 500 gives 3, 1024 still gives 3
    // and 1025 gives 2, 2048 gives 2 and 2049 gives 1, 4096 gives 1 and 4097 gives 0.
    const Case cases[] = {{400, -1}, {499, -1}, {500, 3}, {501, 3}, {1023, 3}, {1024, 3}, {1025, 2},
                          {2048, 2}, {2049, 1}, {3000, 1}, {4096, 1}, {4097, 0}, {6000, 0}};
    for (const Case& c : cases) EXPECT_EQ(Splash::mipLimitForMemory(c.mb), c.limit) << c.mb << " MB";
}

TEST_F(ProfileTest, CheckMemorySetsTheMipLimitOrQuitsWithALogLine) {
    useBootScene();
    device_.memoryMB = 3000;
    engine().loadSceneNow(0);
    frames(1);
    EXPECT_EQ(RenderSettings::globalTextureMipmapLimit(), 1);
    EXPECT_FALSE(engine().quitRequested());

    // The memory size is read again on each call, so changing the device is enough to move from
    // limit 1 to 0.
    device_.memoryMB = 6000;
    Splash::Instance().CheckMemory();
    EXPECT_EQ(RenderSettings::globalTextureMipmapLimit(), 0);

    device_.memoryMB = 400;
    Splash::Instance().CheckMemory();
    EXPECT_EQ(device_.quitCalls, 1);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(log_->containsSubstring("below 500 MB"));
    EXPECT_EQ(RenderSettings::globalTextureMipmapLimit(), 0);  // a quitting device changes nothing
}

TEST_F(ProfileTest, FirstLaunchSeedsOnceAndNeverAgain) {
    useBootScene();
    EXPECT_EQ(GameStats::CoinCount(), 0);  // a fresh install reads the defaults until the boot frame
    engine().loadSceneNow(0);
    EXPECT_EQ(GameStats::CoinCount(), 0);
    frames(1);
    EXPECT_EQ(GameStats::CoinCount(), 5000);
    EXPECT_EQ(prefs().getInt("FirstTimeEnter"), 1);
    EXPECT_EQ(prefs().getInt("Start_coins"), 1);
    for (const char* k : {"gameplayeffect_value", "bgmusic_value", "click_value"}) {
        EXPECT_EQ(prefs().kindOf(k), PrefKind::Float) << k;
        EXPECT_FLOAT_EQ(prefs().getFloat(k), 0.5f) << k;
    }

    // A balance spent to 0 stays 0: the marker, not the balance, decides.
    GameStats::CoinCount(0);
    // The marker is already 1 here, so a second seeding must not bring the 5000 coins back.
    Splash::SeedFirstLaunch();
    EXPECT_EQ(GameStats::CoinCount(), 0);
}

TEST_F(ProfileTest, ANegativeStoredBalanceIsReportedAtBootAndKept) {
    useBootScene();
    // Marks the first launch as done; otherwise the boot frame would seed the coins over the -5
    // under test.
    prefs().setInt("FirstTimeEnter", 1);
    GameStats::CoinCount(-5);
    // The lowest 32-bit int, which has no positive counterpart, must be printed in full.
    GameStats::GemsCount(-2'147'483'648);
    engine().loadSceneNow(0);
    // Two frames with an expected count of 1 also show that the report isn't repeated per frame.
    frames(2);
    EXPECT_EQ(log_->count("Profile: the stored coin balance is negative (-5); it is kept as it is"), 1);
    EXPECT_EQ(log_->count("Profile: the stored gem balance is negative (-2147483648); it is kept as it is"), 1);
    EXPECT_EQ(GameStats::CoinCount(), -5);

    // Zero and positive balances are no news.
    log_.sink().clear();
    GameStats::CoinCount(0);
    GameStats::GemsCount(7);
    GameStats::warnAboutNegativeBalances();
    EXPECT_FALSE(log_->containsSubstring("negative"));
}

// The first car index past the catalogue is as unknown as any other; the last car is kept.
TEST_F(ProfileTest, AStoredCarJustPastTheCatalogueGivesWayToCarZero) {
    struct Case {
        int stored, chosen;
    };
    // With a catalogue of 5 cars the valid indexes are 0 to 4, so 4 stays and 5 falls back to 0.
    for (const Case c : {Case{4, 4}, Case{5, 0}}) {
        GameStats::CurrentCar(c.stored);
        GameStats::chooseAKnownCar(5);
        EXPECT_EQ(GameStats::CurrentCar(), c.chosen) << "stored car " << c.stored;
    }
}

TEST_F(ProfileTest, SecondBootObjectDestroysItselfAndKeepsTheFirstWithItsFlags) {
    useBootScene();
    engine().loadSceneNow(0);
    frames(1);
    Splash* first = Splash::_instance.get();
    ASSERT_NE(first, nullptr);
    // Values set on the first instance show whether it is the one that survives the second boot.
    first->CareerPause = true;
    first->gametype = Splash::Gametype::Challenge;

    engine().loadSceneAsync("Boot");
    frames(2);
    EXPECT_EQ(Splash::_instance.get(), first);
    EXPECT_TRUE(Splash::Instance().CareerPause);
    EXPECT_EQ(Splash::Instance().gametype, Splash::Gametype::Challenge);
    int boots = 0;
    // Counts over the live objects, since the instance pointer alone wouldn't reveal a leftover
    // duplicate.
    engine().forEachObject([&](GameObject& o) { boots += o.getComponent<Splash>() ? 1 : 0; });
    EXPECT_EQ(boots, 1);
    // The persistent scene is what lets the first object outlive the reload of "Boot".
    EXPECT_EQ(&first->gameObject().scene(), &engine().persistentScene());
}

TEST_F(ProfileTest, GameStatsKeepsTheLiveInstanceAndWorksAfterItsSceneIsGone) {
    useBootScene();
    engine().loadSceneNow(0);
    GameStats* bootStats = GameStats::Instance.get();
    ASSERT_NE(bootStats, nullptr);

    // The boot object survives, so its GameStats stays the instance when "UI" brings another.
    engine().loadSceneAsync("UI");
    frames(2);
    EXPECT_EQ(GameStats::Instance.get(), bootStats);

    // An instance that was destroyed is replaced by the next one created.
    engine().destroy(bootStats->gameObject());
    frames(1);
    EXPECT_FALSE(GameStats::Instance);
    GameStats::CoinCount(1234);  // the properties need no live instance
    EXPECT_EQ(GameStats::CoinCount(), 1234);
    engine().loadSceneAsync("UI");
    frames(2);
    ASSERT_TRUE(GameStats::Instance);
    EXPECT_EQ(GameStats::Instance->gameObject().name(), "GameStats");
}

TEST_F(ProfileTest, PropertiesMapToTheirOwnKeys) {
    struct Case {
        // Getter and setter share one name; these pointer types pick the right overload from each
        // pair.
        int (*get)();
        void (*set)(int);
        const char* key;
    };
    const Case cases[] = {
        {&GameStats::CoinCount, &GameStats::CoinCount, "CoinCount"},
        {&GameStats::GemsCount, &GameStats::GemsCount, "GemsCount"},
        {&GameStats::CurrentLevel, &GameStats::CurrentLevel, "currentLevel"},
        {&GameStats::ChallengeLevelLock, &GameStats::ChallengeLevelLock, "ChallengeLevelLock"},
        {&GameStats::CurrentCar, &GameStats::CurrentCar, "CurrentCar"},
        {&GameStats::ControlSelection, &GameStats::ControlSelection, "ControlSelection"},
        {&GameStats::cameraCounter, &GameStats::cameraCounter, "cameraCounter"},
        {&GameStats::Tutorail, &GameStats::Tutorail, "tutorail"},
    };
    int v = 10;
    for (const Case& c : cases) {
        // Reading 0 before the write catches shared keys: a property using an earlier one's key
        // would already return that value, such as 11.
        EXPECT_EQ(c.get(), 0) << c.key;
        c.set(++v);
        EXPECT_EQ(prefs().getInt(c.key), v) << c.key;
        EXPECT_EQ(c.get(), v) << c.key;
    }
    // "tutorail" and "Tutorial" are different keys.
    EXPECT_FALSE(prefs().hasKey("Tutorial"));
}

// A value remembered from an earlier read must not survive a direct write or a change of store.
TEST_F(ProfileTest, TheControlSchemeReadFollowsEveryWriteAndEveryStore) {
    EXPECT_EQ(GameStats::ControlSelection(), 0);
    prefs().setInt("ControlSelection", 2);  // past GameStats, straight into the store
    EXPECT_EQ(GameStats::ControlSelection(), 2);
    auto other = Prefs::open(":memory:");
    other->setInt("ControlSelection", 1);
    Prefs::setCurrent(other.get());
    EXPECT_EQ(GameStats::ControlSelection(), 1);
    // A store made where a gone one was is still another store.
    other.reset();
    auto fresh = Prefs::open(":memory:");
    Prefs::setCurrent(fresh.get());
    EXPECT_EQ(GameStats::ControlSelection(), 0);
    // Puts the fixture's store back before the local one is destroyed at the end of the test. Its
    // 2 is still there, untouched by the writes to the other store.
    Prefs::setCurrent(&prefs());
    EXPECT_EQ(GameStats::ControlSelection(), 2);
}

// Reads the statics as they stand, so it holds only while no earlier test in the same process has
// changed them.
TEST(MyGlobalValuesTest, StartValues) {
    EXPECT_EQ(MyGlobalValues::rewardType, "doublecoins");
    EXPECT_EQ(MyGlobalValues::selectedLvl, 1);
}

}  // namespace
}  // namespace rb::game
