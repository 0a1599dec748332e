#pragma once
// The garage's browser: one car and its card at a time, the arrows, the balances, the notices
// for a purchase that falls short, and the garage camera's zoom.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace rb::game {

class GameStats;

class CarSelection : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<CarSelection> Instance;  // the first one created

    std::vector<Handle<GameObject>> Cars;
    std::vector<Handle<GameObject>> specifications;  // the cards, same index
    int counter = 0;
    Handle<Button> NextButton;
    Handle<Button> PreviousButton;
    Handle<Camera> GarageCamera;
    float targetFov = 50.f;
    float smoothSpeed = 2.f;
    Handle<Text> currentCointxt;
    Handle<Text> gemstext;
    Handle<GameObject> reward_panel;  // shown when videos unlock a car
    Handle<GameObject> carObject;     // the garage's car root
    Handle<GameObject> mainmenupanel;
    Handle<GameObject> notEnoughCoinsPanel;
    Handle<GameObject> notEnoughGemsPanel;
    Handle<GameStats> localgamestate;

    CarSelection();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    void ShowCarModel();
    void NextBtn();
    void PreviousBtn();
    void CarChangeByBtnClick(int index);
    void BackToMainMenu();
    void AfterRewardGive();
    void ShownotEnoughCoins();
    void CloseEnoughcoinCall();
    void ShownotEnoughGems();
    void CloseEnoughGemsCall();
    // The coin and gem texts at the top of the garage := the balances.
    void showBalances();
    // The shown car's card: its balance line := the coin balance.
    void showCardCoins();

    static constexpr float kShowDelay = 0.1f;

private:
    void showOnly(int index);
    void updateArrows();
};

}  // namespace rb::game
