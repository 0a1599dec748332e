/*
 * Shows one garage car with its card and keeps the arrows and balance texts in step. `counter`
 * indexes both lists: opening the garage sets it from GameStats, and the arrows or a direct choice
 * move it, after which showOnly() and updateArrows() bring the screen in line. Browsing changes
 * only `counter`, not the current car in GameStats. Meanwhile update() eases the camera's field of
 * view towards its target.
 */
#include "game/menus/car_selection.h"

#include <algorithm>
#include <exception>
#include <string>

#include "game/menus/car_specification.h"
#include "game/menus/main_menu_script.h"
#include "game/profile/game_stats.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rb::game {

CarSelection::CarSelection() { bind("ShowCarModel", &CarSelection::ShowCarModel); }

void CarSelection::awake() {
    if (!Instance) Instance = this;
}

// The car comes out a moment later; the balances are right from the first frame, not the label's
// blank 0.
void CarSelection::onEnable() {
    // showBalances() writes to both texts, so both must be assigned before this early call.
    if (currentCointxt && gemstext) showBalances();
    invoke("ShowCarModel", kShowDelay);
}

void CarSelection::start() { localgamestate = GameStats::Instance; }

void CarSelection::update() {
    try {
        Camera& cam = *GarageCamera;
        // Closes a share of the remaining gap: from 60 towards 50, with 0.02 s and speed 2, the
        // step is 4% of 10, giving 59.6. The clamp keeps a long frame from overshooting.
        cam.fieldOfView += (targetFov - cam.fieldOfView) * std::clamp(Time::deltaTime() * smoothSpeed, 0.f, 1.f);
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed in garage");
    }
}

// Hides everything first, so it need not know what was shown before. The index must fit both
// lists: at() throws otherwise, also for a negative index, which the cast turns into a huge one.
void CarSelection::showOnly(int index) {
    for (const Handle<GameObject>& c : Cars) c->setActive(false);
    for (const Handle<GameObject>& s : specifications) s->setActive(false);
    const auto k = static_cast<std::size_t>(index);
    Cars.at(k)->setActive(true);
    specifications.at(k)->setActive(true);
}

void CarSelection::ShowCarModel() {
    carObject->setActive(true);
    // Must come before showOnly() and updateArrows(), which work from this index. Reopening thus
    // returns to the current car, wherever browsing had stopped.
    counter = GameStats::CurrentCar();
    showOnly(counter);
    // A garage left on the last car would otherwise reopen with Next greyed out.
    updateArrows();
    showBalances();
}

void CarSelection::showBalances() {
    currentCointxt->text = std::to_string(GameStats::CoinCount());
    gemstext->text = std::to_string(GameStats::GemsCount());
}

// Leaves the cards alone when `counter` is outside the list or the shown card has no
// CarSpecification.
void CarSelection::showCardCoins() {
    if (counter < 0 || counter >= static_cast<int>(specifications.size())) return;
    if (auto* card = specifications[static_cast<std::size_t>(counter)]->getComponent<CarSpecification>())
        card->showtotalcoin->text = std::to_string(GameStats::CoinCount());
}

// With five cars, index 4 disables Next. The size is cast before 1 is subtracted, so an empty list
// gives -1 and also disables it, where unsigned arithmetic would wrap round.
void CarSelection::updateArrows() {
    // The last car disables Next; Previous stays pressable and simply does nothing at the first.
    if (counter >= static_cast<int>(Cars.size()) - 1) {
        NextButton->interactable = false;
    } else {
        NextButton->interactable = true;
        PreviousButton->interactable = true;
    }
}

void CarSelection::NextBtn() {
    try {
        // Incremented before the call, so showOnly() gets the new index; at the last car nothing
        // moves.
        if (counter < static_cast<int>(Cars.size()) - 1) showOnly(++counter);
        updateArrows();
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed in garage");
    }
}

void CarSelection::PreviousBtn() {
    try {
        if (counter > 0) showOnly(--counter);
        updateArrows();
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed in garage");
    }
}

// `counter` takes the chosen index, so the arrows carry on from that car. There is no catch here:
// an index outside the lists throws through to the caller.
void CarSelection::CarChangeByBtnClick(int index) {
    counter = index;
    showOnly(index);
    updateArrows();
}

void CarSelection::BackToMainMenu() {
    // Refreshes the menu's coin text before the menu panel appears, so coins spent in the garage
    // are already taken off.
    AfterRewardGive();
    gameObject().setActive(false);
    mainmenupanel->setActive(true);
}

void CarSelection::AfterRewardGive() {
    if (MainMenuScript* menu = MainMenuScript::instance.get())
        menu->coinsText->text = std::to_string(GameStats::CoinCount());
}

void CarSelection::ShownotEnoughCoins() { notEnoughCoinsPanel->setActive(true); }
void CarSelection::CloseEnoughcoinCall() { notEnoughCoinsPanel->setActive(false); }
void CarSelection::ShownotEnoughGems() { notEnoughGemsPanel->setActive(true); }
void CarSelection::CloseEnoughGemsCall() { notEnoughGemsPanel->setActive(false); }

// `localgamestate` is not listed; start() fills it from GameStats::Instance.
void CarSelection::listReferences(ReferenceList& refs) const {
    refs("Cars", Cars)("specifications", specifications)("NextButton", NextButton)("PreviousButton", PreviousButton)
        ("GarageCamera", GarageCamera)("currentCointxt", currentCointxt)("gemstext", gemstext)
        ("reward_panel", reward_panel)("carObject", carObject)("mainmenupanel", mainmenupanel)
        ("notEnoughCoinsPanel", notEnoughCoinsPanel)("notEnoughGemsPanel", notEnoughGemsPanel);
}

}  // namespace rb::game
