/*
 * Builds the garage screen and connects its buttons to the code that runs it. buildGarage creates
 * the panel, puts a CarSelection on it and hands that component the showroom's camera and cars,
 * then calls carCard once per catalogue car and keeps the returned panels in its list of
 * specifications. Presses travel through callbacks to the card's CarSpecification, to CarSelection
 * or to the menu controller. A car's id ties the parts together: it picks the headlights, places
 * the car's button on the strip and is what a press there passes on. The showroom, sound and home
 * parts have to be built first, because their pointers are copied here as they stand.
 */
#include <string>

#include "game/audio/sounds_manager.h"
#include "game/menus/auto_slide_scroll_view.h"
#include "game/menus/car_rotate_garage.h"
#include "game/menus/car_selection.h"
#include "game/menus/car_selection_script.h"
#include "game/menus/car_specification.h"
#include "game/menus/main_menu_script.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

// One car's card: name, top speed, the four stat bars, price, balance, and its buttons.
GameObject& carCard(Menu& m, Transform& G, CarSelection& garage, const CarRecord& car) {
    UiBuilder& ui = m.ui;
    // The callbacks below capture plain pointers by value and leave `m` alone, since Menu only
    // serves while the scene is being built and a press comes long after.
    MainMenuScript* menu = &m.menu;
    CarSelection* sel = &garage;
    GameObject& panel = ui.fill("Spec_" + std::to_string(car.id), G, false);
    auto& spec = panel.addComponent<CarSpecification>();
    CarSpecification* sp = &spec;
    spec.CarID = car.id;
    spec.totalCoinRequier = car.price;
    spec.total_video = car.videosNeeded;
    // Both flags come from one enum value, so a card made here is marked with at most one
    // currency.
    spec.purchaseWithCoin = car.currency == Currency::Coins;
    spec.purchaseWithGems = car.currency == Currency::Gems;
    spec.speed_value = car.speed;
    spec.handle_value = car.handling;
    spec.brake_value = car.braking;
    spec.accelrate_value = car.acceleration;
    // The id serves directly as an index, so headlights must be in id order; an id without an
    // entry makes at() throw and stops the build.
    spec.headlights = m.headlights.at(static_cast<std::size_t>(car.id));
    spec.soundmanger = m.sound;
    Transform& P = panel.transform();
    // Leaving keeps the car shown when it is owned, as choosing it would.
    backButton(m, P, "BackBtnClick", [sp, sel, menu] {
        // The card handles the press first, then the selection closes the garage, and only then
        // does the menu take over.
        sp->BackBtnClick();
        sel->BackToMainMenu();
        menu->GarageBackBtn();
        // The home podium stands for the chosen car, which the garage may have changed.
        menu->ShowCarModel();
    });

    GameObject& card = ui.element("Card", P, {{0.f, 0.5f}, {540.f, 780.f}, {300.f, -10.f}});
    auto& back = card.addComponent<Image>();
    back.sprite = art::sprite("card");
    back.color = {0.05f, 0.08f, 0.14f, 0.85f};
    back.raycastTarget = true;  // a press on the card is not a drag of the car
    Transform& C = card.transform();
    ui.text("Name", C, {{0.5f, 1.f}, {500.f, 70.f}, {0.f, -55.f}}, car.name, 58, kYellow);
    ui.text("TopSpeed", C, {{0.5f, 1.f}, {500.f, 44.f}, {0.f, -120.f}},
            "TOP SPEED " + std::to_string(car.topSpeed) + " KM/H", 32);
    // These three arrays run in parallel: index i picks a label, the field that receives the bar
    // and the bar's object name. Reorder them together, or a label ends up beside another stat's
    // bar.
    const char* labels[] = {"SPEED", "HANDLING", "BRAKING", "ACCELERATION"};
    Handle<Image>* bars[] = {&spec.speedbar, &spec.handlingbar, &spec.brakebar, &spec.accelratebar};
    const char* names[] = {"speedbar", "handlingbar", "brakebar", "accelratebar"};
    for (int i = 0; i < 4; ++i) {
        // Rows step down by 68 from the card's top edge: -185, -253, -321 and -389, which leaves
        // the price row at -470 clear.
        const float y = -185.f - 68.f * static_cast<float>(i);
        Text& l = ui.text(std::string(labels[i]) + "Label", C, {{0.f, 1.f}, {240.f, 50.f}, {140.f, y}}, labels[i], 25);
        l.alignment = TextAnchor::MiddleLeft;
        ui.image("BarBack", C, {{1.f, 1.f}, {240.f, 26.f}, {-145.f, y}}, "stat_bar", {0.25f, 0.28f, 0.35f, 1.f});
        // Same place and size as the dark back and made after it, so the unfilled part of the bar
        // shows the back.
        Image& bar = ui.image(names[i], C, {{1.f, 1.f}, {240.f, 26.f}, {-145.f, y}}, "stat_bar", kYellow);
        bar.filled = true;
        bar.fillMethod = FillMethod::Horizontal;
        *bars[i] = &bar;
    }
    const bool gems = car.currency == Currency::Gems;
    ui.text("PriceLabel", C, {{0.f, 1.f}, {200.f, 60.f}, {130.f, -470.f}}, "PRICE", 34).alignment = TextAnchor::MiddleLeft;
    // The balance helper draws the price too, which puts the icon of the car's own currency beside
    // it.
    spec.currentCointxt = &balance(m, C, "currentCointxt", {{1.f, 1.f}, {280.f, 60.f}, {-170.f, -470.f}}, gems);
    ui.text("BalanceLabel", C, {{0.f, 1.f}, {200.f, 60.f}, {130.f, -535.f}}, "YOU HAVE", 34).alignment =
        TextAnchor::MiddleLeft;
    // The card opens on the coin balance, whatever the car costs in.
    spec.showtotalcoin = &balance(m, C, "showtotalcoin", {{1.f, 1.f}, {280.f, 60.f}, {-170.f, -535.f}}, false);

    Button& buy = ui.button("PurchaseWithCoins", C, {{0.5f, 0.f}, {460.f, 100.f}, {0.f, 160.f}},
                            "BUY " + std::to_string(car.price) + (gems ? " GEMS" : " COINS"), [sp] { sp->PurchaseWithCoins(); });
    // The object is stored, not the Button; ads.cpp fetches the Button from it to track purchases.
    spec.coinbtnActive = &buy.gameObject();
    Button& video = ui.button("ClickRewaredvideoForCar", C, {{0.5f, 0.f}, {460.f, 90.f}, {0.f, 60.f}},
                              CarSpecification::videoLabel(0, car.videosNeeded),
                              [sp] { sp->ClickRewaredvideoForCar(); });
    spec.rewardVideoBtn = &video.gameObject();
    spec.videoText = video.gameObject().getComponentInChildren<Text>(true);
    // SELECT spans 45 to 175 above the card's bottom edge, across both the buy button (110 to 210)
    // and the video button (15 to 105). It must therefore not be shown together with them.
    Button& play = ui.button("PlayBtnClick", C, {{0.5f, 0.f}, {460.f, 130.f}, {0.f, 110.f}}, "SELECT", [sp, menu] {
        sp->PlayBtnClick();
        menu->CarSelectButton();
    });
    play.gameObject().getComponentInChildren<Text>(true)->fontSize = 56;
    play.gameObject().getComponent<Image>()->color = kMenuGo;
    spec.playBtnActive = &play.gameObject();
    return panel;
}

}  // namespace

void buildGarage(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* menu = &m.menu;
    GameObject& garagePanel = ui.fill("CarSelectionPanel", m.canvas, false);
    m.menu.CarSelectionPanel = &garagePanel;
    Transform& G = garagePanel.transform();
    auto& garage = garagePanel.addComponent<CarSelection>();
    CarSelection* sel = &garage;
    garage.GarageCamera = m.garageCamera;
    garage.targetFov = 42.f;
    garage.carObject = m.garageCars;
    garage.mainmenupanel = m.menu.MainMenuPanel;
    garagePanel.addComponent<CarSelectionScript>().carObject = m.garageCars;
    // Cars follows the showroom's order while specifications follows the catalogue's, so the same
    // index means the same car only while both orders agree.
    for (GameObject* car : m.garageCarList) garage.Cars.push_back(car);

    // Behind everything: pressing anywhere else turns the car on its turntable.
    Image& dragArea = ui.image("DragArea", G, {{0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}}, "", glm::vec4(0.f), true);
    // With the anchors stretched to the parent's corners, the zero size given above means no
    // difference from the parent, so the area covers the whole panel. It is fully transparent but
    // still takes presses.
    auto& dragRt = *dragArea.gameObject().getComponent<RectTransform>();
    dragRt.setAnchors(glm::vec2(0.f), glm::vec2(1.f));
    auto& drag = dragArea.gameObject().addComponent<EventTrigger>();
    Car_Rotate_Garage* rig = m.garageRig;
    drag.pointerDown.add([rig] { rig->OnPointerDown(); });
    drag.pointerUp.add([rig] { rig->OnPointerUP(); });

    for (const CarRecord& car : m.data.catalogue.cars) garage.specifications.push_back(&carCard(m, G, garage, car));

    GameObject& balances = ui.element("Balances", G, {{1.f, 1.f}, {660.f, 100.f}, {-350.f, -70.f}});
    auto& bb = balances.addComponent<Image>();
    bb.sprite = art::sprite("panel");
    bb.color = {0.f, 0.f, 0.f, 0.45f};
    // Lets a press on this plate through to the drag area behind it.
    bb.raycastTarget = false;
    garage.currentCointxt = &balance(m, balances.transform(), "currentCointxt", {{0.f, 0.5f}, {340.f, 90.f}, {180.f, 0.f}}, false);
    // On the 660 wide plate the coins take 10 to 350 and the gems 370 to 650, leaving a gap of 20
    // between them.
    garage.gemstext = &balance(m, balances.transform(), "gemstext", {{1.f, 0.5f}, {280.f, 90.f}, {-150.f, 0.f}}, true);

    garage.PreviousButton = &ui.button("PreviousBtn", G, {{0.5f, 0.5f}, {120.f, 120.f}, {-320.f, 20.f}}, "<",
                                       [sel] { sel->PreviousBtn(); });
    garage.NextButton = &ui.button("NextBtn", G, {{0.5f, 0.5f}, {120.f, 120.f}, {320.f, 20.f}}, ">",
                                   [sel] { sel->NextBtn(); });

    // The car strip: every car by name; a press shows it and slides it to the middle.
    GameObject& strip = ui.element("CarStrip", G, {{0.5f, 0.f}, {1000.f, 110.f}, {330.f, 85.f}});
    // Clips the names that reach beyond the strip: five cars at 280 each make 1400, against a
    // width of 1000.
    strip.addComponent<RectMask>();
    auto& stripImg = strip.addComponent<Image>();
    stripImg.sprite = art::sprite("panel");
    stripImg.color = {0.f, 0.f, 0.f, 0.4f};
    auto& scroll = strip.addComponent<ScrollRect>();
    scroll.vertical = false;
    const float itemWidth = 280.f;
    const auto count = static_cast<float>(m.data.catalogue.cars.size());
    GameObject& content = ui.element("Content", strip.transform(), {{0.f, 0.5f}, {itemWidth * count, 110.f}, {0.f, 0.f}});
    auto& contentRt = *content.getComponent<RectTransform>();
    // Pivoting on the left edge lines the first car up with the strip's start; a centred pivot
    // would hang half of the content off the left side.
    contentRt.pivot = {0.f, 0.5f};
    scroll.content = &contentRt;
    auto& slide = strip.addComponent<AutoSlideScrollView>();
    slide.scrollView = &scroll;
    slide.contentTransform = &contentRt;
    slide.scrollTransform = strip.getComponent<RectTransform>();
    AutoSlideScrollView* sl = &slide;
    for (const CarRecord& car : m.data.catalogue.cars) {
        const int id = car.id;
        GameObject* item = nullptr;
        // Made without a callback because the callback needs the button's own object to scroll to,
        // which exists only after this call. The position comes from the id, so car 0 is centred
        // at 140 and car 3 at 980. Ids have to run from 0 without gaps or repeats to fit the
        // content's width, which is worked out from the number of cars.
        Button& b = ui.button("CarChangeByBtnClick_" + std::to_string(id), content.transform(),
                              {{0.f, 0.5f}, {itemWidth - 20.f, 90.f}, {itemWidth * (static_cast<float>(id) + 0.5f), 0.f}},
                              car.name, nullptr);
        item = &b.gameObject();
        b.onClick.add([sel, sl, item, id] {
            sel->CarChangeByBtnClick(id);
            sl->ScrollTo(*item);
        });
    }

    // The notices are made last so that they lie over the cards, arrows and strip.
    GameObject& coins = notice(m, G, "notEnoughCoinsPanel", "NOT ENOUGH COINS");
    garage.notEnoughCoinsPanel = &coins;
    ui.button("CloseEnoughcoinCall", coins.transform(), {{0.5f, 0.5f}, {300.f, 110.f}, {-200.f, -100.f}}, "OK",
              [sel] { sel->CloseEnoughcoinCall(); });
    // StorePanel is read through the menu at the moment of the press, because the stores are built
    // after the garage and the field cannot be copied here.
    ui.button("GetCoins", coins.transform(), {{0.5f, 0.5f}, {300.f, 110.f}, {200.f, -100.f}}, "GET COINS", [sel, menu] {
        sel->CloseEnoughcoinCall();
        menu->StorePanel->setActive(true);
    });
    GameObject& gemsPanel = notice(m, G, "notEnoughGemsPanel", "NOT ENOUGH GEMS");
    garage.notEnoughGemsPanel = &gemsPanel;
    ui.button("CloseEnoughGemsCall", gemsPanel.transform(), {{0.5f, 0.5f}, {300.f, 110.f}, {-200.f, -100.f}}, "OK",
              [sel] { sel->CloseEnoughGemsCall(); });
    // Here the button only closes the notice. It is kept in the Menu so that opening the gem store
    // can be added to it once that store exists.
    m.getGems = &ui.button("GetGems", gemsPanel.transform(), {{0.5f, 0.5f}, {300.f, 110.f}, {200.f, -100.f}}, "GEM STORE",
                           [sel] { sel->CloseEnoughGemsCall(); });
    GameObject& unlocked = notice(m, G, "reward_panel", "CAR UNLOCKED!");
    // ads.cpp sends a car-unlocked event each time this panel is enabled, so showing it for
    // another purpose would be counted as an unlock.
    garage.reward_panel = &unlocked;
    GameObject* up = &unlocked;
    ui.button("RewardGotIt", unlocked.transform(), {{0.5f, 0.5f}, {300.f, 110.f}, {0.f, -100.f}}, "OK",
              [up] { up->setActive(false); });
}

}  // namespace rb::scenes
