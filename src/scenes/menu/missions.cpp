#include <cmath>
#include <string>

#include <fmt/format.h>

#include "game/menus/level_scrolling.h"
#include "game/menus/main_menu_script.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shine.h"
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
    GameObject& content = ui.element("lvlScrolbar", view.transform(),
                                     {{0.f, 0.5f}, {kEntry * static_cast<float>(missions.size()) + 40.f, 480.f}, {0.f, 0.f}});
    auto& contentRt = *content.getComponent<RectTransform>();
    contentRt.pivot = {0.f, 0.5f};
    scroll.content = &contentRt;
    auto& scroller = panel.addComponent<LevelScrolling>();
    scroller.lvlScrolbar = &content;
    LevelScrolling* sc = &scroller;
    m.careerModeButton->onClick.add([sc] { sc->LevelScroller(); });

    for (std::size_t i = 0; i < missions.size(); ++i) {
        const auto& mission = missions[i];
        const int index = static_cast<int>(i);
        Button& b = ui.button("OnMissionSelect_" + std::to_string(i), content.transform(),
                              {{0.f, 0.5f}, {kEntry - 40.f, 430.f}, {40.f + kEntry * (static_cast<float>(i) + 0.5f), 0.f}},
                              "", [g, index] { g->OnMissionSelect(index); });
        b.interactable = false;  // until the level list opens it
        b.gameObject().getComponent<Image>()->color = glm::vec4(0.f);
        Transform& B = b.transform();
        Image& tile = ui.image("lvlimage", B, {{0.5f, 0.5f}, {kEntry - 40.f, 430.f}, {0.f, 0.f}}, "level_locked");
        tile.sprite = locked;
        tile.gameObject().addComponent<Shine>().setEnabled(false);
        b.targetGraphic = &tile;
        ui.text("Number", B, {{0.5f, 1.f}, {340.f, 110.f}, {0.f, -70.f}}, std::to_string(records[i].MissionNumber), 96,
                kYellow);
        ui.text("Name", B, {{0.5f, 1.f}, {350.f, 60.f}, {0.f, -160.f}}, mission.MissionName, 36);
        ui.text("Distance", B, {{0.5f, 0.5f}, {340.f, 50.f}, {0.f, -30.f}},
                fmt::format("{:g} KM", std::round(mission.distance / 100.f) / 10.f), 36);
        ui.text("Clock", B, {{0.5f, 0.5f}, {340.f, 50.f}, {0.f, -85.f}},
                mission.istimeActive ? fmt::format("{:g} S", mission.time) : "NO TIME LIMIT", 30);
        ui.text("Reward", B, {{0.5f, 0.f}, {340.f, 50.f}, {0.f, 55.f}}, std::to_string(mission.levelReward) + " COINS", 32,
                kYellow);
        GameObject& lock = ui.image("lockimg", B, {{0.5f, 0.5f}, {150.f, 150.f}, {0.f, 20.f}}, "lock").gameObject();
        g->levelbtn.push_back(&b.gameObject());
        g->lvlimage.push_back(&tile);
        g->lockimg.push_back(&lock);
    }
    Button& play = ui.button("NextScene", P, {{0.5f, 0.f}, {460.f, 140.f}, {0.f, 130.f}}, "PLAY", [g] { g->NextScene(); });
    play.gameObject().getComponentInChildren<Text>(true)->fontSize = 60;
}

}  // namespace rb::scenes
