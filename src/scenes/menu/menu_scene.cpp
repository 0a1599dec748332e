/*
 * Assembles the menu scene and holds the helpers its screens share. One Menu object is passed
 * through the builders in turn, and each leaves pointers in it or on the controller for those that
 * follow. The call order therefore matters beyond drawing: the garage reads what the showroom and
 * home panel left, and the loading panel is handed to the challenge and endless managers.
 */
#include "game/menus/main_menu_script.h"
#include "game/menus/transition.h"
#include "game/profile/game_stats.h"
#include "platform/ui/event_system.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_list.h"

namespace rb::scenes {

using namespace rb::game;

GameObject& menuPanel(Menu& m, const std::string& name, const std::string& title, bool backdrop) {
    GameObject& p = backdrop ? m.ui.panel(name, m.canvas, false, {0.04f, 0.07f, 0.13f, 1.f})
                             : m.ui.fill(name, m.canvas, false);
    if (!title.empty())
        m.ui.text("Title", p.transform(), {{0.5f, 1.f}, {1100.f, 120.f}, {0.f, -90.f}}, title, 80, kYellow);
    return p;
}

// Returns the dimmed panel, not the box, so switching it also switches the dimming. Buttons the
// caller adds to it are placed from the panel's centre and drawn over the box; with the default
// size they must stay within 210 above or below.
GameObject& notice(Menu& m, Transform& parent, const std::string& name, const std::string& message, glm::vec2 size) {
    GameObject& panel = m.ui.panel(name, parent, false, {0.f, 0.f, 0.f, 0.6f});
    GameObject& box = m.ui.element("Box", panel.transform(), {{0.5f, 0.5f}, size, {0.f, 0.f}});
    auto& img = box.addComponent<Image>();
    img.sprite = art::sprite("card");
    img.color = {0.1f, 0.13f, 0.2f, 0.97f};
    m.ui.text("Message", box.transform(), {{0.5f, 1.f}, {size.x - 60.f, 120.f}, {0.f, -110.f}}, message, 64, kYellow);
    return panel;
}

void paintButtons(Transform& root) {
    for (Button* b : root.gameObject().getComponentsInChildren<Button>(true)) {
        Image* img = b->gameObject().getComponent<Image>();
        // Framed buttons carry the "panel" sprite and so are passed over, which leaves their tint
        // to the game.
        if (!img || img->sprite != art::sprite("button")) continue;
        // Only exact white is replaced, so colours chosen earlier survive and a second pass
        // changes nothing.
        if (img->color == glm::vec4(1.f)) img->color = kMenuBlue;
        // Ink is for white buttons; on the menu's colours the label is white.
        if (Transform* label = b->transform().find("Label"))
            if (Text* t = label->gameObject().getComponent<Text>(); t && t->color == kInk) t->color = glm::vec4(1.f);
    }
}

FramedButton framedButton(Menu& m, const std::string& name, Transform& parent, const Place& at,
                          std::function<void()> onClick, float border) {
    Button& b = m.ui.button(name, parent, at, "", std::move(onClick));
    Image& frame = *b.gameObject().getComponent<Image>();
    frame.sprite = art::sprite("panel");
    // The border comes off both sides: a 360 by 100 button with border 10 gets a 340 by 80 face. A
    // border of half the shorter side or more leaves no face.
    GameObject& face = m.ui.element("Face", b.transform(), {{0.5f, 0.5f}, at.size - 2.f * border, {0.f, 0.f}});
    auto& img = face.addComponent<Image>();
    img.sprite = art::sprite("panel");
    img.color = kMenuCard;
    img.raycastTarget = false;
    return {b, frame, face.transform()};
}

Button& backButton(Menu& m, Transform& panel, const std::string& name, std::function<void()> onClick) {
    // Places are measured to the centre, so this leaves 30 free at the left and at the top.
    return m.ui.button(name, panel, {{0.f, 1.f}, {200.f, 100.f}, {130.f, -80.f}}, "BACK", std::move(onClick));
}

Text& balance(Menu& m, Transform& parent, const std::string& textName, const Place& at, bool gems) {
    GameObject& box = m.ui.element(gems ? "Gems" : "Coins", parent, at);
    Transform& B = box.transform();
    m.ui.image("Icon", B, {{0.f, 0.5f}, {70.f, 70.f}, {40.f, 0.f}}, gems ? "gem" : "coin");
    // The icon takes the first 90 and the text the rest. For a width of 280 the text is 190 wide,
    // centred at 185, and spans 90 to 280; a width of 90 or less leaves it no room.
    Text& t = m.ui.text(textName, B, {{0.f, 0.5f}, {at.size.x - 90.f, at.size.y}, {90.f + (at.size.x - 90.f) / 2.f, 0.f}},
                        "0", 50);
    t.alignment = TextAnchor::MiddleLeft;
    return t;
}

// The menu: the showroom, then the canvas with the home panel first and the overlays last, so
// that what opens over a screen is drawn over it. The controller comes first, so its start step
// (the coin refresh, the first-start music level) runs before the screens'.
void buildMenuScene(Scene& scene, GameData& data) {
    GameObject& menuObj = scene.createObject("MainMenuScript");
    auto& menu = menuObj.addComponent<MainMenuScript>();
    // The controller keeps pointers into the catalogue, so data has to outlive the scene.
    menu.missionSelection = &data.catalogue.missionSelection;
    menu.challengeSelection = &data.catalogue.challengeSelection;
    menu.chapterSelection = &data.catalogue.chapterSelection;
    menu.endlessSelection = &data.catalogue.endlessSelection;
    menu.links = data.settings.links;
    scene.createObject("GameStats").addComponent<GameStats>();
    scene.createObject("EventSystem").addComponent<EventSystem>().padFrameSprite = art::sprite("highlight");
    UiBuilder ui(scene);
    GameObject& canvas = ui.canvas("Canvas");
    // Only the references are given here; the pointers stay null and the lists empty until a
    // builder fills them.
    Menu m{scene, data, ui, canvas.transform(), menu};
    buildMenuSound(m);
    buildShowroom(m);
    // Restarted by the panel switcher on every panel close.
    GameObject& animated = ui.fill("AnimatedObjects", canvas.transform());
    scene.createObject("Transition").addComponent<Transition>().AnimatedObjects = &animated;
    buildHome(m);
    buildGarage(m);
    buildModes(m);
    buildMissions(m);
    buildChallenges(m);
    buildEndless(m);
    buildSettings(m);
    buildStores(m);
    buildExit(m);
    buildLoading(m);
    buildAdsAndServices(m);
    // Runs after the last builder because a button added later would keep its white look.
    paintButtons(canvas.transform());
}

}  // namespace rb::scenes
