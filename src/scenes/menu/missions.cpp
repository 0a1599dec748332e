#include <cmath>
#include <string>

#include <fmt/format.h>

#include "game/menus/level_scrolling.h"
#include "game/menus/main_menu_script.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shine.h"
#include "scenes/ads/ads_kit.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {
constexpr float kEntry = LevelScrolling::kEntryWidth;
}

// One entry per catalogue mission in a row that scrolls sideways: a tile with the mission's
// number, name, length, clock and reward, and a lock until the mission is open. A press selects
// the mission; the play button starts it.
void buildMissions(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* g = &m.menu;
    GameObject& panel = menuPanel(m, "MissionLevelsPanel", "MISSIONS");
    g->MissionLevelsPanel = &panel;
    Transform& P = panel.transform();
    backButton(m, P, "MissionLevelBackButton", [g] { g->MissionLevelBackButton(); });
    g->whiteimg = std::string(art::sprite("level_open"));
    g->yellowimg = std::string(art::sprite("level_selected"));
    const std::string locked(art::sprite("level_locked"));

    GameObject& view = ui.element("LevelList", P, {{0.5f, 0.5f}, {1760.f, 480.f}, {0.f, 40.f}});
    view.addComponent<RectMask>();
    auto& viewImg = view.addComponent<Image>();
    viewImg.sprite = art::sprite("panel");
    viewImg.color = {0.f, 0.f, 0.f, 0.3f};
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.vertical = false;
    const auto& missions = m.data.catalogue.missions.MissionObjects;
    const auto& records = m.data.catalogue.missionSelection.MissionObjects;
    // As much room after the last tile as before the first, so that the chosen tile, grown to
    // 1.2 times, is not cut at either end of the list.
    GameObject& content = ui.element("lvlScrolbar", view.transform(),
                                     {{0.f, 0.5f}, {kEntry * static_cast<float>(missions.size()) + 80.f, 480.f}, {0.f, 0.f}});
    auto& contentRt = *content.getComponent<RectTransform>();
    contentRt.pivot = {0.f, 0.5f};
    scroll.content = &contentRt;
    auto& scroller = panel.addComponent<LevelScrolling>();
    scroller.lvlScrolbar = &content;
    // The list scrolls to the current mission each time it opens, on the way to a run or back.
    LevelScrolling* sc = &scroller;
    relay(panel).events.onEnable.add([sc] { sc->LevelScroller(); });

    for (std::size_t i = 0; i < missions.size(); ++i) {
        const auto& mission = missions[i];
        const int index = static_cast<int>(i);
        Button& b = ui.button("OnMissionSelect_" + std::to_string(i), content.transform(),
                              {{0.f, 0.5f}, {kEntry - 60.f, 360.f}, {40.f + kEntry * (static_cast<float>(i) + 0.5f), 0.f}},
                              "", [g, index] { g->OnMissionSelect(index); });
        b.interactable = false;  // until the level list opens it
        b.gameObject().getComponent<Image>()->color = glm::vec4(0.f);
        Transform& B = b.transform();
        // The tile's sprite tells open, chosen and locked apart; its texts sit on dark plates so
        // they read on every one of them.
        Image& tile = ui.image("lvlimage", B, {{0.5f, 0.5f}, {kEntry - 60.f, 360.f}, {0.f, 0.f}}, "level_locked");
        tile.sprite = locked;
        tile.gameObject().addComponent<Shine>().setEnabled(false);
        b.targetGraphic = &tile;
        auto plate = [&](const char* name, const Place& at) -> Transform& {
            Image& img = ui.image(name, B, at, "panel", {0.f, 0.f, 0.f, 0.55f});
            return img.transform();
        };
        Transform& top = plate("NumberPlate", {{0.5f, 1.f}, {130.f, 110.f}, {0.f, -75.f}});
        ui.text("Number", top, {{0.5f, 0.5f}, {130.f, 110.f}, {0.f, 0.f}}, std::to_string(records[i].MissionNumber), 80,
                kYellow);
        Transform& info = plate("InfoPlate", {{0.5f, 0.f}, {kEntry - 90.f, 200.f}, {0.f, 115.f}});
        ui.text("Name", info, {{0.5f, 1.f}, {kEntry - 100.f, 50.f}, {0.f, -30.f}}, mission.MissionName, 28);
        ui.text("Distance", info, {{0.5f, 1.f}, {kEntry - 100.f, 44.f}, {0.f, -78.f}},
                fmt::format("{:g} KM", std::round(mission.distance / 100.f) / 10.f), 32);
        ui.text("Clock", info, {{0.5f, 1.f}, {kEntry - 100.f, 40.f}, {0.f, -122.f}},
                mission.istimeActive ? fmt::format("{:g} S", mission.time) : "NO TIME LIMIT", 28);
        ui.text("Reward", info, {{0.5f, 0.f}, {kEntry - 100.f, 40.f}, {0.f, 25.f}},
                std::to_string(mission.levelReward) + " COINS", 28, kYellow);
        GameObject& lock = ui.image("lockimg", B, {{1.f, 1.f}, {80.f, 80.f}, {-50.f, -50.f}}, "lock").gameObject();
        g->levelbtn.push_back(&b.gameObject());
        g->lvlimage.push_back(&tile);
        g->lockimg.push_back(&lock);
    }
    Button& play = ui.button("NextScene", P, {{0.5f, 0.f}, {460.f, 140.f}, {0.f, 130.f}}, "PLAY", [g] { g->NextScene(); });
    play.gameObject().getComponentInChildren<Text>(true)->fontSize = 60;
    play.gameObject().getComponent<Image>()->color = kMenuGo;
}

}  // namespace rb::scenes
