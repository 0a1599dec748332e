// The remote ad switch without a network (the offline backend): its attempts and their waits.
// Replies from a real server are tested in tests/net.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/remote_server_ads.h"
#include "game/game_fixture.h"
#include "platform/core/json_file.h"

namespace rb::game {
namespace {

// Runs the switch on the game clock with no server behind it and reads the results from the log,
// the ConfigAd flag and the instance handle. The parser is tested on its own, with literal reply
// bodies.
class RemoteSwitchTest : public rb::test::GameFixture {
protected:
    RemoteServerAds& make(bool configAd = true) {
        auto& r = engine().createObject("RemoteServerAds").addComponent<RemoteServerAds>();
        r.ConfigAd = configAd;
        // The trailing slash is needed: the package name is appended to this address as it stands.
        r.setBaseUrl("https://api.roadblaze.example/api/get_app/");
        return r;
    }
    // Game-clock times of the lines that start with `prefix`.
    std::vector<double> timesOf(const std::string& prefix) {
        // The time stored is the clock at the moment of this call, not when the line was written.
        // It must therefore be called after every frame, and a time is then exact to one frame.
        // Lines with another prefix count as seen too.
        std::vector<double> out;
        for (std::size_t i = seen_; i < log_->lines().size(); ++i)
            if (log_->lines()[i].text.starts_with(prefix)) out.push_back(Time::timePrecise());
        seen_ = log_->lines().size();
        return out;
    }
    // Index of the first log line not yet examined, so no line is reported twice.
    std::size_t seen_ = 0;
};

TEST_F(RemoteSwitchTest, WithoutANetworkThreeAttemptsAbout61sApartThenNothing) {
    device_.package = "com.roadblaze.highway";
    RemoteServerAds& r = make(true);
    r.DelayStart();
    EXPECT_TRUE(log_->contains("Full API URL: https://api.roadblaze.example/api/get_app/com.roadblaze.highway"));
    std::vector<double> failures;
    const float dt = 0.05f;
    // 200 s in steps of 0.05 s are about 4000 frames. The third failure falls near 123 s, which
    // leaves more than a minute for a fourth attempt to show itself.
    for (int i = 0; i < static_cast<int>(200 / dt); ++i) {
        frames(1, dt);
        for (double t : timesOf("Error fetching ad status: ")) failures.push_back(t);
    }
    ASSERT_EQ(failures.size(), 3u);
    // 0.3 s, 0.3 s, the request (a frame or two), 0.3 s; then 60 s and 0.3 s before each retry.
    EXPECT_GE(failures[0], 0.9);
    EXPECT_LE(failures[0], 1.2);
    // The tolerance is five frames of 0.05 s, since each wait ends on a frame and not at its exact
    // time.
    EXPECT_NEAR(failures[1] - failures[0], 61.0, 0.25);
    EXPECT_NEAR(failures[2] - failures[1], 61.0, 0.25);
    EXPECT_TRUE(log_->contains("Error fetching ad status: No network connection"));
    // Failed attempts leave the setting as it was.
    EXPECT_TRUE(r.ConfigAd);
    // Nothing is left waiting for another retry.
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(RemoteSwitchTest, TheSwitchDecidesWhatOnAdShownLogsAndTheMenuHookDoesNothing) {
    RemoteServerAds& r = make(false);
    for (int i = 0; i < 3; ++i) r.MenuCounterAd();
    EXPECT_FALSE(r.ConfigAd);
    EXPECT_EQ(log_->lines().size(), 0u);
    r.OnAdShown();
    EXPECT_TRUE(log_->contains("Interstitial ad is disabled via server."));
    r.ConfigAd = true;
    r.OnAdShown();
    EXPECT_TRUE(log_->contains("Showing interstitial ad..."));
}

// Unlike the ad controller, a later copy takes over as the instance, and the earlier one is not
// destroyed: its handle is still valid after the load.
TEST_F(RemoteSwitchTest, TheNewestCopyIsTheInstanceAndSurvivesLoads) {
    engine().setBuildList({{"UI", [](Scene& s) { s.createObject("MenuRoot"); }}});
    RemoteServerAds& first = make();
    RemoteServerAds& second = make();
    EXPECT_EQ(RemoteServerAds::instance.get(), &second);
    engine().loadSceneNow(0);
    frames(1);
    EXPECT_EQ(RemoteServerAds::instance.get(), &second);
    EXPECT_TRUE(Handle<RemoteServerAds>(first));
}

TEST_F(RemoteSwitchTest, ReplyBodiesParseIntoTheSwitchOrFail) {
    // `value` is compared only where `ok` is true. The failing bodies carry false as a filler.
    struct Case {
        const char* body;
        bool ok;
        bool value;
    } cases[] = {
        {R"({"Ad_Status": true})", true, true},
        {R"({"Ad_Status": false, "other": 1})", true, false},
        {R"({"status": true})", true, false},  // absent: false
        {"", false, false},
        {"  \n", false, false},
        {"[true]", false, false},
        {"true", false, false},
        {R"({"Ad_Status": "yes"})", false, false},
        {R"({"Ad_Status": tr)", false, false},
        {R"({"Ad_Status": true, "more": [[1]]})", true, true},
    };
    // A reply of nothing but brackets is refused where it nests too deep, not held whole.
    const std::string deep = R"({"Ad_Status": true, "more": )" + std::string(kMaxJsonDepth, '[') +
                             std::string(kMaxJsonDepth, ']') + "}";
    // The enclosing object adds one level to the kMaxJsonDepth arrays, so this well-formed text
    // goes just one past the limit.
    EXPECT_THAT([&] { AdStatusResponse::parse(deep); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("nested deeper than")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        if (c.ok) {
            EXPECT_EQ(AdStatusResponse::parse(c.body).Ad_Status, c.value);
        } else {
            // The type matters as much as the failure: parse reports bad replies as
            // std::runtime_error or a type derived from it.
            EXPECT_THROW(AdStatusResponse::parse(c.body), std::runtime_error);
        }
    }
}

}  // namespace
}  // namespace rb::game
