#include "game/audio/sounds_manager.h"
#include "game/menus/settings_control.h"
#include "game/run/game_manager.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/settings_panel.h"

namespace rb::scenes {

using namespace rb::game;

namespace {
const glm::vec4 kBlue{0.16f, 0.40f, 0.82f, 1.f};
const glm::vec4 kGo{0.95f, 0.5f, 0.08f, 1.f};

// A button in one of the settings' colours, with a white label.
void paint(Button& b, const glm::vec4& colour) {
    b.gameObject().getComponent<Image>()->color = colour;
    if (Text* label = b.gameObject().getComponentInChildren<Text>(true)) label->color = glm::vec4(1.f);
}
}  // namespace

// The run's settings, opened from the pause panel: the volumes are heard on the run's own
// sources and stored as they change; a scheme chosen here also switches the driving controls.
void buildPauseSettings(UiBuilder& ui, GameManager& gm) {
    GameObject& pause = *gm.PausePanel;
    // The opener first, so the panel it opens covers it; in the card's top corner beside the
    // title, where it covers nothing of the run's display that the panel dims.
    Button& open = ui.button("SettingButton", *pause.transform().find("Card"), {{0.f, 1.f}, {250.f, 100.f}, {155.f, -80.f}},
                             "SETTINGS", nullptr);
    paint(open, kBlue);
    GameObject& panel = ui.panel("SettingsPanel", pause.transform(), false, {0.04f, 0.07f, 0.13f, 1.f});
    Transform& P = panel.transform();
    ui.text("Title", P, {{0.5f, 1.f}, {1100.f, 120.f}, {0.f, -90.f}}, "SETTINGS", 80, kYellow);
    auto& settings = panel.addComponent<SettingsControl>();
    settings.isGameplay = true;
    settings.BGMusic = gm.SoundMg->bgSource;
    settings.SFXSOund = gm.SoundMg->audioSource;
    const SettingsWidgets w = buildSettingsWidgets(ui, P);
    settings.Music = w.music;
    settings.SFX = w.sfx;
    settings.Nos = w.nos;
    settings.Pickups = w.pickups;
    SettingsControl* sc = &settings;
    GameManager* g = &gm;
    w.music->onValueChanged.add([sc](float) { sc->SetMusic(); });
    w.sfx->onValueChanged.add([sc](float) { sc->SetSFX(); });
    w.nos->onValueChanged.add([sc](float) { sc->NosControl(); });
    w.pickups->onValueChanged.add([sc](float) { sc->PickUpControl(); });
    for (int i = 0; i < 3; ++i) {
        w.schemeButtons[static_cast<std::size_t>(i)]->onClick.add([sc, g, i] {
            sc->ControlSet(i);
            g->ControlSet(i);
        });
        settings.ControlButtons.push_back(w.schemes[static_cast<std::size_t>(i)]);
    }
    GameObject* p = &panel;
    paint(ui.button("SettingsCloseButton", P, {{0.f, 1.f}, {200.f, 100.f}, {130.f, -80.f}}, "CLOSE",
                    [p] { p->setActive(false); }),
          kBlue);
    paint(ui.button("ResetButton", P, {{0.5f, 0.f}, {380.f, 120.f}, {-220.f, 150.f}}, "RESET", [sc] { sc->ResetButton(); }),
          kBlue);
    paint(ui.button("SaveSettings", P, {{0.5f, 0.f}, {380.f, 120.f}, {220.f, 150.f}}, "SAVE",
                    [sc, p] {
                        sc->SaveSettings();
                        p->setActive(false);
                    }),
          kGo);
    open.onClick.add([p] { p->setActive(true); });
}

}  // namespace rb::scenes
