// The garage on the real scene: browsing, ownership, purchases with coins and gems, car videos.
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/menus/car_selection.h"
#include "game/menus/car_specification.h"
#include "game/menus/top_bar_script.h"
#include "game/profile/catalogue.h"
#include "platform/store/prefs.h"
#include "scenes/menu_fixture.h"

namespace rb::scenes::test {
namespace {

using namespace rb::game;

// Works the garage through its cards, partly by clicking and partly by calling the card's methods
// where a button may be hidden. CarSelection keeps the position while browsing, and every car has
// its own CarSpecification card. The chosen car, the coins and the gems live in GameStats, apart
// from the browsing position. The video count and its callback are static and shared by the cards,
// so an earned video goes to the card that is listening. card() reads CarSelection::Instance, so
// the garage must be opened first.
class GarageTest : public MenuFixture {
protected:
    // Opens the garage from the home panel and lets its car come out.
    CarSelection& garage() {
        openMenu();
        click("MainMenuPanel/GarageBtn");
        seconds(0.5);
        return *CarSelection::Instance;
    }
    CarSpecification& card(int car) {
        return *CarSelection::Instance->specifications.at(static_cast<std::size_t>(car))->getComponent<CarSpecification>();
    }
    const CarRecord& car(int i) { return data_.catalogue.cars.at(static_cast<std::size_t>(i)); }
    // As the ad controller grants an earned car video.
    void earnCarVideo() {
        // The count goes up before the callback runs, so the listening card finds this video
        // already included. With no listener the count still rises, but nothing is invoked.
        CarSpecification::car_count += 1;
        if (CarSpecification::FreeReward.count() > 0) CarSpecification::FreeReward.invoke();
    }
};

TEST_F(GarageTest, CarZeroIsOwnedOnceAnyCardHasOpenedAndTheChosenCarIsShown) {
    prefs().setInt("UnlockCar2", 1);
    prefs().setInt("CurrentCar", 2);
    openMenu();
    // Ownership of the first car is not there from the start. Opening a card writes it, and here
    // that is the card of car 2, not of car 0 itself.
    EXPECT_FALSE(prefs().hasKey("UnlockCar0"));
    click("MainMenuPanel/GarageBtn");
    seconds(0.8);
    CarSelection& g = *CarSelection::Instance;
    EXPECT_EQ(prefs().getInt("UnlockCar0"), 1);
    // Browsing starts at the stored car, not at the first one.
    EXPECT_EQ(g.counter, 2);
    EXPECT_TRUE(g.Cars[2]->activeSelf());
    EXPECT_FALSE(g.Cars[0]->activeSelf());
    EXPECT_TRUE(card(2).playBtnActive->activeSelf());
    EXPECT_FALSE(card(2).coinbtnActive->activeSelf());
    EXPECT_TRUE(card(2).headlights->activeSelf());  // on a moment after the card opened
    EXPECT_EQ(g.currentCointxt->text, "5000");
    EXPECT_TRUE(shown(menu().GarageCamera));
    EXPECT_FALSE(shown(menu().MenuCamera));
}

// A finger's press arrives during the frame's updates, as the UI's event system hands it on.
class PressDuringUpdate : public Component {
public:
    Button* button = nullptr;
    void update() override {
        if (button) std::exchange(button, nullptr)->onClick.invoke();
    }
};

// The frame that opens the garage is drawn before anything in it has run a step: it must already
// look at the car from the orbit's distance and show the real balance.
TEST_F(GarageTest, TheFrameThatOpensTheGarageLooksAtTheTurntableWithTheBalance) {
    openMenu();
    GameObject* eye = engine().findAllByName("GarageOrbitCamera", true).at(0);
    GameObject* target = engine().findAllByName("GarageTarget", true).at(0);
    auto& presser = engine().createObject("Finger").addComponent<PressDuringUpdate>();
    presser.button = find("MainMenuPanel/GarageBtn")->getComponent<Button>();
    bool drawn = false;
    float distance = 0.f;
    std::string coins;
    engine().addHook(FramePhase::Render, [&] {
        if (drawn || !eye->activeInHierarchy()) return;
        drawn = true;
        distance = glm::distance(eye->transform().position(), target->transform().position());
        coins = CarSelection::Instance->currentCointxt->text;
    });
    frames(1);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(distance, 10.f, 0.01f);
    EXPECT_EQ(coins, "5000");
    frames(1);  // the orbit's own first step keeps that view
    EXPECT_NEAR(glm::distance(eye->transform().position(), target->transform().position()), 10.f, 0.01f);
}

TEST_F(GarageTest, TheArrowsStopAtBothEndsAndBrowsingNeverChoosesACar) {
    CarSelection& g = garage();
    const int last = static_cast<int>(g.Cars.size()) - 1;
    g.PreviousBtn();  // at the first car: nothing moves, the arrow stays pressable
    EXPECT_EQ(g.counter, 0);
    EXPECT_TRUE(g.PreviousButton->interactable);
    // Makes one press more than there are steps. The first presses up to last reach the final car,
    // and the extra one must leave the counter where it is.
    for (int i = 1; i <= last + 1; ++i) g.NextBtn();
    EXPECT_EQ(g.counter, last);
    EXPECT_FALSE(g.NextButton->interactable);
    EXPECT_TRUE(g.PreviousButton->interactable);
    EXPECT_TRUE(g.specifications[static_cast<std::size_t>(last)]->activeSelf());
    g.PreviousBtn();
    EXPECT_TRUE(g.NextButton->interactable);
    // Only the browsing position has moved. The chosen car is a separate value and stays at 0.
    EXPECT_EQ(GameStats::CurrentCar(), 0);

    // Leaving on a locked car keeps the chosen one.
    click("Spec_" + std::to_string(last - 1) + "/BackBtnClick");
    EXPECT_EQ(GameStats::CurrentCar(), 0);
    EXPECT_TRUE(shown(menu().MainMenuPanel));
    EXPECT_FALSE(shown(menu().CarSelectionPanel));
}

// Next is greyed out on the last car; the arrows must come back whichever way another car is shown.
TEST_F(GarageTest, TheArrowsFitTheCarChosenFromTheStripOrShownOnReopening) {
    CarSelection& g = garage();
    const int last = static_cast<int>(g.Cars.size()) - 1;
    for (int i = 0; i < last; ++i) g.NextBtn();
    ASSERT_FALSE(g.NextButton->interactable);
    click("CarStrip/Content/CarChangeByBtnClick_0");
    EXPECT_EQ(g.counter, 0);
    EXPECT_TRUE(g.NextButton->interactable);
    click("CarStrip/Content/CarChangeByBtnClick_" + std::to_string(last));
    EXPECT_FALSE(g.NextButton->interactable);

    // Left on the last (locked) car, the garage reopens on the chosen car 0.
    click("Spec_" + std::to_string(last) + "/BackBtnClick");
    click("MainMenuPanel/GarageBtn");
    seconds(0.5);
    EXPECT_EQ(g.counter, 0);
    EXPECT_TRUE(g.NextButton->interactable);
    g.NextBtn();
    EXPECT_EQ(g.counter, 1);
}

TEST_F(GarageTest, TheHomeViewsArrowsGreyOutAtBothEnds) {
    openMenu();
    MainMenuScript& m = menu();
    const int last = static_cast<int>(m.PlayerCars.size()) - 1;
    m.NextBtn();
    m.PreviousBtn();
    EXPECT_EQ(m.counter, 0);
    EXPECT_FALSE(m.PreviousButton->interactable);
    EXPECT_TRUE(m.NextButton->interactable);
    for (int i = 0; i < last; ++i) m.NextBtn();
    EXPECT_EQ(m.counter, last);
    EXPECT_FALSE(m.NextButton->interactable);
    EXPECT_TRUE(m.PreviousButton->interactable);
    // The shown car stands on the podium.
    EXPECT_EQ(m.PlayerCars[static_cast<std::size_t>(last)]->transform().position(), m.carspawner->transform().position());
    EXPECT_EQ(GameStats::CurrentCar(), 0);

    // Back from the garage the podium shows the chosen car 0 again, and the arrows fit it, not
    // the last car they were left on.
    click("MainMenuPanel/GarageBtn");
    seconds(0.5);
    click("Spec_0/BackBtnClick");
    seconds(0.5);
    EXPECT_EQ(m.counter, 0);
    EXPECT_FALSE(m.PreviousButton->interactable);
    EXPECT_TRUE(m.NextButton->interactable);
}

TEST_F(GarageTest, TheHomeViewOpensWithArrowsThatFitTheChosenCar) {
    const int last = static_cast<int>(data_.catalogue.cars.size()) - 1;
    prefs().setInt("UnlockCar" + std::to_string(last), 1);
    prefs().setInt("CurrentCar", last);
    openMenu();
    seconds(0.5);
    MainMenuScript& m = menu();
    EXPECT_EQ(m.counter, last);
    EXPECT_FALSE(m.NextButton->interactable);
    EXPECT_TRUE(m.PreviousButton->interactable);
}

TEST_F(GarageTest, BuyingWithExactlyThePriceSucceedsAndOneCoinLessOpensTheStore) {
    CarSelection& g = garage();
    for (auto [n, spare] : {std::pair{1, 0}, {2, -1}}) {
        SCOPED_TRACE(n);
        const std::string buy = "Spec_" + std::to_string(n) + "/Card/PurchaseWithCoins";
        g.CarChangeByBtnClick(n);
        GameStats::CoinCount(car(n).price + spare);
        seconds(0.1);
        click(buy);
        CarSpecification& c = card(n);
        if (spare == 0) {
            EXPECT_EQ(GameStats::CoinCount(), 0);
            EXPECT_EQ(prefs().getInt("UnlockCar1"), 1);
            EXPECT_EQ(GameStats::CurrentCar(), 1);
            EXPECT_TRUE(c.playBtnActive->activeSelf());
            EXPECT_FALSE(c.coinbtnActive->activeSelf());
            EXPECT_FALSE(c.rewardVideoBtn->activeSelf());
            EXPECT_EQ(c.showtotalcoin->text, "0");
        } else {
            EXPECT_EQ(GameStats::CoinCount(), car(n).price - 1);
            EXPECT_FALSE(prefs().hasKey("UnlockCar2"));
            EXPECT_FALSE(c.playBtnActive->activeSelf());
            EXPECT_TRUE(shown(menu().StorePanel));
            EXPECT_EQ(GameStats::CurrentCar(), 1);
            // A coin video in the store, then closing it: back in the garage it was opened over,
            // whose card shows what the video paid beside the garage's own balance.
            menu().AfterRewardfor5();
            click("StorePanel/BackBtnClick");
            EXPECT_TRUE(shown(menu().CarSelectionPanel));
            EXPECT_FALSE(shown(menu().MainMenuPanel));
            const std::string coins = std::to_string(car(n).price - 1 + 1000);
            EXPECT_EQ(g.currentCointxt->text, coins);
            EXPECT_EQ(c.showtotalcoin->text, coins);
        }
    }
}

TEST_F(GarageTest, CoinsWinOverGemsAndGemsAreOnlySpentWhereTheyAreThePrice) {
    CarSelection& g = garage();
    g.CarChangeByBtnClick(1);
    CarSpecification& both = card(1);
    both.purchaseWithGems = true;  // a car marked with both currencies
    // Far more gems than needed, so if they stay untouched it is because coins come first and not
    // because gems were short.
    GameStats::GemsCount(1000000);
    GameStats::CoinCount(both.totalCoinRequier);
    both.PurchaseWithCoins();
    EXPECT_EQ(GameStats::CoinCount(), 0);
    EXPECT_EQ(GameStats::GemsCount(), 1000000);

    g.CarChangeByBtnClick(3);
    CarSpecification& gemCar = card(3);
    // For a car priced in gems, totalCoinRequier holds the gem price. One gem less must open the
    // gems panel, not the coin store.
    GameStats::GemsCount(gemCar.totalCoinRequier - 1);
    gemCar.PurchaseWithCoins();
    EXPECT_TRUE(g.notEnoughGemsPanel->activeSelf());
    EXPECT_FALSE(shown(menu().StorePanel));
    EXPECT_EQ(GameStats::GemsCount(), gemCar.totalCoinRequier - 1);
    EXPECT_EQ(GameStats::CurrentCar(), 1);
    g.CloseEnoughGemsCall();
    GameStats::GemsCount(gemCar.totalCoinRequier);
    // The same call now succeeds with exactly the price: the gems drop to 0 and the choice moves
    // from car 1 to car 3.
    gemCar.PurchaseWithCoins();
    EXPECT_EQ(GameStats::GemsCount(), 0);
    EXPECT_EQ(GameStats::CurrentCar(), 3);
    EXPECT_EQ(gemCar.showtotalcoin->text, "0");

    // Neither currency set: the button does nothing.
    g.CarChangeByBtnClick(4);
    CarSpecification& none = card(4);
    none.purchaseWithGems = none.purchaseWithCoin = false;
    GameStats::GemsCount(1000);
    none.PurchaseWithCoins();
    EXPECT_EQ(GameStats::GemsCount(), 1000);
    EXPECT_FALSE(prefs().hasKey("UnlockCar4"));
}

// Every number on the garage's screen is the balance it stands for, after a purchase with coins,
// one with gems and a car won with videos; the price line keeps the price.
TEST_F(GarageTest, TheBalancesOnScreenFollowEveryPurchaseAndThePriceStays) {
    GameStats::GemsCount(100);
    CarSelection& g = garage();
    struct Shown {
        std::string coins, gems, price, youHave;
    };
    auto shownOn = [&](int c) {
        return Shown{g.currentCointxt->text, g.gemstext->text, card(c).currentCointxt->text, card(c).showtotalcoin->text};
    };
    auto expect = [](const Shown& s, const Shown& want) {
        EXPECT_EQ(s.coins, want.coins);
        EXPECT_EQ(s.gems, want.gems);
        EXPECT_EQ(s.price, want.price);
        EXPECT_EQ(s.youHave, want.youHave);
    };
    expect(shownOn(0), {"5000", "100", "0", "5000"});

    g.CarChangeByBtnClick(1);
    click("Spec_1/Card/PurchaseWithCoins");
    expect(shownOn(1), {"500", "100", std::to_string(car(1).price), "500"});

    g.CarChangeByBtnClick(3);
    click("Spec_3/Card/PurchaseWithCoins");
    ASSERT_TRUE(CarSpecification::owned(3));
    expect(shownOn(3), {"500", std::to_string(100 - car(3).price), std::to_string(car(3).price), "500"});

    g.CarChangeByBtnClick(2);
    seconds(0.1);
    for (int i = 0; i < car(2).videosNeeded; ++i) earnCarVideo();
    ASSERT_TRUE(CarSpecification::owned(2));
    expect(shownOn(2), {"500", std::to_string(100 - car(3).price), std::to_string(car(2).price), "500"});

    // The home panel's top bar shows both balances too.
    click("Spec_2/BackBtnClick");
    EXPECT_EQ(TopBarScript::instance->currentCointxt->text, "500");
    EXPECT_EQ(TopBarScript::instance->currentgemstxt->text, std::to_string(100 - car(3).price));
}

TEST_F(GarageTest, ThePlayButtonOfALockedCarChoosesNothing) {
    CarSelection& g = garage();
    g.CarChangeByBtnClick(2);
    // Called directly, since a locked card hides its play button and click() would not find it.
    // The method itself has to refuse, and leaving through back must not choose the car either.
    card(2).PlayBtnClick();
    card(2).BackBtnClick();
    EXPECT_EQ(GameStats::CurrentCar(), 0);
    g.CarChangeByBtnClick(0);
    card(0).PlayBtnClick();
    EXPECT_EQ(GameStats::CurrentCar(), 0);
}

TEST_F(GarageTest, TheVideosOfACarUnlockItOnTheLastOneEvenAfterBrowsingAway) {
    CarSelection& g = garage();
    ASSERT_EQ(car(1).videosNeeded, 3);
    g.CarChangeByBtnClick(1);
    seconds(0.1);
    auto label = [&](int c) { return card(c).videoText->text; };
    // Before the first video the label gives only the total. The "1/3" form begins with the first
    // one earned.
    EXPECT_EQ(label(1), "FREE: 3 VIDEOS");
    earnCarVideo();
    EXPECT_EQ(label(1), "FREE: 1/3 VIDEOS");
    earnCarVideo();
    // Progress is stored under the car's own key, which is what lets it survive browsing to
    // another car.
    EXPECT_EQ(prefs().getInt("CarCounter1"), 2);
    EXPECT_EQ(label(1), "FREE: 2/3 VIDEOS");
    EXPECT_FALSE(CarSpecification::owned(1));
    // A video for another car does not continue this one's count.
    g.CarChangeByBtnClick(2);
    seconds(0.1);
    EXPECT_EQ(label(2), "FREE: 5 VIDEOS");
    earnCarVideo();
    // Car 1 stands at 2 by now. A shared count carried over would make this 3, so the open card
    // must have started from its own stored 0.
    EXPECT_EQ(prefs().getInt("CarCounter2"), 1);
    EXPECT_EQ(label(2), "FREE: 1/5 VIDEOS");
    g.CarChangeByBtnClick(1);
    seconds(0.1);
    // Coming back picks up the stored 2, so the next video is the third of three and unlocks the
    // car.
    EXPECT_EQ(label(1), "FREE: 2/3 VIDEOS");
    earnCarVideo();
    EXPECT_TRUE(CarSpecification::owned(1));
    // Unlocking clears both the stored counter and the shared one, so no videos are left over for
    // another card.
    EXPECT_EQ(prefs().getInt("CarCounter1"), 0);
    EXPECT_EQ(CarSpecification::car_count, 0);
    // A car won with videos is also chosen at once, just like a bought one.
    EXPECT_EQ(GameStats::CurrentCar(), 1);
    EXPECT_TRUE(g.reward_panel->activeSelf());
    EXPECT_EQ(GameStats::CoinCount(), 5000);  // nothing spent
    EXPECT_TRUE(log_->contains("car id value purcahse fun = 1"));
}

TEST_F(GarageTest, LeavingTheGarageShowsTheChosenCarOnTheHomePodium) {
    prefs().setInt("UnlockCar2", 1);
    CarSelection& g = garage();
    MainMenuScript& home = menu();
    for (auto [shownCar, chosen] : {std::pair{2, 2}, {3, 2}}) {  // owned, then locked
        SCOPED_TRACE(shownCar);
        g.CarChangeByBtnClick(shownCar);
        click("Spec_" + std::to_string(shownCar) + "/BackBtnClick");
        EXPECT_EQ(GameStats::CurrentCar(), chosen);
        EXPECT_EQ(home.counter, chosen);
        EXPECT_TRUE(home.PlayerCars[static_cast<std::size_t>(chosen)]->activeSelf());
        EXPECT_FALSE(home.PlayerCars[0]->activeSelf());
        EXPECT_TRUE(shown(home.specifications[static_cast<std::size_t>(chosen)]));
        click("MainMenuPanel/GarageBtn");
        seconds(0.5);
    }
}

TEST_F(GarageTest, SelectingAnOwnedCarLeadsToTheModePanelWhoseBackReturnsToTheGarage) {
    garage();
    click("Spec_0/Card/PlayBtnClick");
    EXPECT_TRUE(shown(menu().ModePanel));
    // Remembers that the mode panel was reached from the garage. The back button then returns
    // there, with the garage camera on, instead of to the home panel.
    EXPECT_TRUE(menu().isgarage);
    click("ModeBackButton");
    EXPECT_TRUE(shown(menu().CarSelectionPanel));
    EXPECT_TRUE(shown(menu().GarageCamera));
}

}  // namespace
}  // namespace rb::scenes::test
