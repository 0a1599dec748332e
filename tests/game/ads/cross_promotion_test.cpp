// Cross-promotion: the rotating button, the two-picture slider and their links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/in_house_ads_button.h"
#include "game/ads/in_house_game_links.h"
#include "game/ads/inhouse_ad_link.h"
#include "game/ads/inhouse_ad_slider.h"
#include "game/game_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rb::game {
namespace {

// Tests two rotating advert widgets, a button that swaps one picture and a slider that alternates
// two, and the components that open fixed links. The fixture builds each widget with its wiring,
// the tests move the clock on, and results are read from the widgets and the log. Both builders
// take this list by value, so moving it into a widget leaves the original intact for later
// comparison.
const std::vector<PromotionEntry> kGames = {
    {"Offroad Blaze", "promo_offroad", "market://details?id=com.roadblaze.offroad"},
    {"Drift Harbour", "promo_drift", "market://details?id=com.roadblaze.drift"},
    {"Truck Convoy", "promo_convoy", "market://details?id=com.roadblaze.convoy"},
};

class CrossPromotionTest : public rb::test::GameFixture {
protected:
    // The RectTransform is needed beside the Image because the slide test reads and sets
    // anchoredPosition through it.
    Image& picture(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = engine().createObject(name, parent);
        o.addComponent<RectTransform>();
        return o.addComponent<Image>();
    }
    // Built in one batch, as a scene builder does, so the components see their wiring.
    InHouseAdsButton& promoButton(std::vector<GamesData> games) {
        Engine::CreationBatch batch(engine());
        GameObject& o = engine().createObject("InHouseAdsButton");
        o.addComponent<RectTransform>();
        o.addComponent<Button>();
        auto& b = o.addComponent<InHouseAdsButton>();
        b.gamesData = std::move(games);
        b.nonAnimatingImage = picture("nonAnimatingImage", &o.transform());
        b.GameName = engine().createObject("GameName", &o.transform()).addComponent<Text>();
        return b;
    }
    InhouseAdSlider& slider(std::vector<AdsList> ads, int startAt = 0) {
        // The batch ends when the function returns, after the fields are set, so startAt is
        // already in currentAdNo when the slider first shows an entry.
        Engine::CreationBatch batch(engine());
        GameObject& o = engine().createObject("InhouseAdSlider");
        auto& s = o.addComponent<InhouseAdSlider>();
        s.inhouseads = std::move(ads);
        s.currentAdNo = startAt;
        s.firstImage = picture("firstImage", &o.transform());
        s.secondImage = picture("secondImage", &o.transform());
        s.adDisplayedPosition = {0.f, 0.f};
        s.adStartPosition = {900.f, 0.f};
        return s;
    }
    int opened(const std::string& link) const { return log_->count("Open link: " + link); }
};

TEST_F(CrossPromotionTest, TheButtonShowsEachGameFor3RealSecondsAndOpensTheShownOne) {
    InHouseAdsButton& b = promoButton(kGames);
    frames(1);
    EXPECT_TRUE(log_->contains("inside enable function"));
    EXPECT_TRUE(log_->contains("inside Start function"));
    EXPECT_EQ(b.GameName->text, "Offroad Blaze");
    EXPECT_EQ(b.nonAnimatingImage->sprite, "promo_offroad");

    Time::setTimeScale(0.f);  // real time: it turns while the game clock stands
    // Entry 1 comes at 3 s. The next 6 s bring entry 2 and then entry 0 at 9 s, and 3 s more bring
    // entry 1 again, the one the click opens. The extra 0.05 s keeps each reading just past a
    // change.
    seconds(3.05);
    EXPECT_EQ(b.GameName->text, "Drift Harbour");
    EXPECT_EQ(log_->count(" inside coroutine "), 1);
    seconds(6);
    EXPECT_EQ(b.currentIndex(), 0);  // wrapped after the last
    EXPECT_EQ(b.nonAnimatingImage->sprite, "promo_offroad");
    seconds(3);
    b.gameObject().getComponent<Button>()->onClick.invoke();
    EXPECT_EQ(opened(kGames[1].adlink), 1);
    Time::setTimeScale(1.f);

    // Switched off and on again: entry 0, and a fresh 3 s before the next one.
    seconds(1.5);
    // About 13.5 s in, entry 1 is still up, as its turn runs to 15 s. While the object is off the
    // text stays on that entry, although 5 s is longer than a turn.
    b.gameObject().setActive(false);
    seconds(5);
    EXPECT_EQ(b.GameName->text, "Drift Harbour");
    b.gameObject().setActive(true);
    EXPECT_EQ(b.GameName->text, "Offroad Blaze");
    seconds(2.9);
    EXPECT_EQ(b.currentIndex(), 0);
    seconds(0.2);
    EXPECT_EQ(b.currentIndex(), 1);
}

TEST_F(CrossPromotionTest, AnEmptyListShowsAndSchedulesNothing) {
    InHouseAdsButton& b = promoButton({});
    InhouseAdSlider& s = slider({});
    frames(1);
    // Longer than two 3 s turns of the button and one 5 s step of the slider, so a rotation
    // started by either would have shown.
    seconds(7);
    EXPECT_EQ(b.GameName->text, "");
    EXPECT_EQ(log_->count(" inside coroutine "), 0);
    EXPECT_FALSE(s.isInvoking("UpdateAdPosition"));
    EXPECT_EQ(s.firstImage->sprite, "");
}

TEST_F(CrossPromotionTest, TheSliderReusesThePictureOfEntry0AfterTheWrap) {
    InhouseAdSlider& s = slider(kGames);
    // Sprite and link are copied at each reading because the pictures are reused: readings 2 and 3
    // hold the same picture with different sprites.
    struct Shown {
        const Image* picture;
        std::string sprite;
        std::string link;
    };
    std::vector<Shown> seen;
    auto note = [&] {
        // The incoming picture is fully opaque; the other one is fading out or gone.
        const Image* in = s.firstImage->alpha() == 1.f    ? s.firstImage.get()
                          : s.secondImage->alpha() == 1.f ? s.secondImage.get()
                                                          : nullptr;
        seen.push_back({in, in ? in->sprite : "", s.shownLink()});
    };
    frames(1);
    note();
    for (int i = 0; i < 3; ++i) {
        // The readings fall just after 0, 5, 10 and 15 s and show entries 0, 1, 2 and 0. Even
        // entries use the first picture and odd ones the second, so entry 2 and the entry 0 after
        // it both land on the first.
        seconds(5.02);
        note();
    }
    ASSERT_EQ(seen.size(), 4u);
    const Image* first = s.firstImage.get();
    const Image* second = s.secondImage.get();
    EXPECT_EQ(seen[0].picture, first);
    EXPECT_EQ(seen[1].picture, second);
    EXPECT_EQ(seen[2].picture, first);
    EXPECT_EQ(seen[3].picture, first);
    EXPECT_EQ(seen[2].sprite, "promo_convoy");
    EXPECT_EQ(seen[3].sprite, "promo_offroad");

    // The press opens the entry shown last, not the next one.
    s.OpenGameLink();
    EXPECT_EQ(opened(kGames[0].adlink), 1);
    seconds(5);
    s.OpenGameLink();
    EXPECT_EQ(opened(kGames[1].adlink), 1);

    // The slide and fade are real time, the schedule game time: with the clock stopped the
    // current picture holds.
    const std::string held = s.shownLink();
    Time::setTimeScale(0.f);
    seconds(12);
    EXPECT_EQ(s.shownLink(), held);
    Time::setTimeScale(1.f);
}

TEST_F(CrossPromotionTest, TheSlideMovesInWhileTheOtherFadesAndGoesBackToItsStart) {
    InhouseAdSlider& s = slider(kGames);
    auto pos = [](const Image& img) { return img.gameObject().getComponent<RectTransform>()->anchoredPosition; };
    // A new picture rests at zero, which is also adDisplayedPosition. Without this line the check
    // at 1.1 s would pass even if nothing had slid.
    s.firstImage->gameObject().getComponent<RectTransform>()->setAnchoredPosition(s.adStartPosition);
    frames(1);
    seconds(1.1);
    EXPECT_EQ(pos(*s.firstImage), s.adDisplayedPosition);
    EXPECT_GT(s.secondImage->alpha(), 0.f);  // still fading
    EXPECT_LT(s.secondImage->alpha(), 1.f);
    EXPECT_EQ(pos(*s.secondImage), glm::vec2(0.f));
    // The slide is over by 1.1 s, but the fade ends between 1.1 and 2.1 s. Until then the outgoing
    // picture must stay in place, or it would jump away while still visible.
    seconds(1);
    EXPECT_FLOAT_EQ(s.secondImage->alpha(), 0.f);
    EXPECT_EQ(pos(*s.secondImage), s.adStartPosition);
}

TEST_F(CrossPromotionTest, ASliderSetToStartAt1BeginsWithTheSecondPicture) {
    InhouseAdSlider& s = slider(kGames, 1);
    frames(1);
    EXPECT_EQ(s.secondImage->sprite, "promo_drift");
    EXPECT_EQ(s.firstImage->sprite, "");
    EXPECT_EQ(s.shownLink(), kGames[1].adlink);
    // currentAdNo already holds the entry to show next, 2 here, while shownLink still gives entry
    // 1.
    EXPECT_EQ(s.currentAdNo, 2);
}

TEST_F(CrossPromotionTest, LinkComponentsOpenTheirAddressesAndRefuseOthers) {
    GameObject& o = engine().createObject("Links");
    auto& links = o.addComponent<InHouseGameLinks>();
    links.link1 = "https://roadblaze.example/games";
    links.link2 = "market://details?id=com.roadblaze.drift";
    links.Link1click();
    links.Link2Click();
    o.addComponent<InhouseAdLink>().Openlink("file:///etc/passwd");
    EXPECT_EQ(opened(links.link1), 1);
    EXPECT_EQ(opened(links.link2), 1);
    EXPECT_TRUE(log_->contains("Link refused: file:///etc/passwd"));
}

}  // namespace
}  // namespace rb::game
