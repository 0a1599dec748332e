#pragma once
// The parts of the menu scene ("UI"), one builder file each, in the order menu_scene.cpp calls
// them: the 3D showroom with the home view's car and the garage turntable, then the canvas with
// one screen per part. Each part wires the fields of what it makes: the menu controller's
// panels and references, and the screen components it puts on them. Level, car and chapter
// counts come from the catalogue.
#include <vector>

#include "art/art.h"
#include "game/profile/game_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/ui_builder.h"

namespace rb {
class Camera;
}

namespace rb::game {
class ChallengeManager;
class EndlessManager;
class MainMenuScript;
class SoundsManager;
class Car_Rotate_Garage;
}  // namespace rb::game

namespace rb::scenes {

// What the screens need of each other while the scene is built.
struct Menu {
    Scene& s;
    game::GameData& data;
    UiBuilder& ui;
    Transform& canvas;
    game::MainMenuScript& menu;
    game::SoundsManager* sound = nullptr;  // plays the purchase sound
    // The showroom.
    GameObject* menuCars = nullptr;      // the home view's car display
    GameObject* garageCars = nullptr;    // the turntable's car root
    std::vector<GameObject*> garageCarList{};
    std::vector<GameObject*> headlights{};  // one per garage car
    Camera* garageCamera = nullptr;
    game::Car_Rotate_Garage* garageRig = nullptr;
    // Made by the screens: the garage's way to the gem store, wired once the store exists.
    Button* getGems = nullptr;
    // The screens whose loading overlay is the loading panel, built last.
    game::ChallengeManager* challengeManager = nullptr;
    game::EndlessManager* endlessManager = nullptr;
};

// sound.cpp: the menu's music and effects sources.
void buildMenuSound(Menu& m);
// showroom.cpp: light, floor, the menu camera over the podium with the home view's cars, and
// the garage turntable under its camera rigs.
void buildShowroom(Menu& m);
// home.cpp: the home panel with play, garage, settings, store, exit and link buttons, the
// home view's car arrows and name cards, and the top bar (top_bar.cpp).
void buildHome(Menu& m);
GameObject& buildTopBar(Menu& m, Transform& parent);
// garage.cpp: the garage panel with one card per car, the arrows, the car strip and the notices.
void buildGarage(Menu& m);
// modes.cpp: missions, endless or challenges.
void buildModes(Menu& m);
// missions.cpp: the mission list, one entry per catalogue mission.
void buildMissions(Menu& m);
// challenges.cpp: the challenge list with its progress and stars.
void buildChallenges(Menu& m);
// endless.cpp: the endless sub-mode and environment panels.
void buildEndless(Menu& m);
// settings.cpp: volumes and the control scheme.
void buildSettings(Menu& m);
// stores.cpp: the coin and gem stores and the coin reward panels.
void buildStores(Menu& m);
// exit.cpp: the panel that asks whether to leave.
void buildExit(Menu& m);
// loading.cpp: the ad-loading overlays and the loading panel with its bar, drawn over all.
void buildLoading(Menu& m);
// ads.cpp: the interstitial points, the cross-promotion and the analytics events, laid over the
// screens made before it.
void buildAdsAndServices(Menu& m);

// The menu's colours: plain buttons wear blue, the buttons that lead on wear orange, cards are
// dark so that white and yellow read on them.
inline const glm::vec4 kMenuBlue{0.16f, 0.40f, 0.82f, 1.f};
inline const glm::vec4 kMenuGo{0.95f, 0.5f, 0.08f, 1.f};
inline const glm::vec4 kMenuCard{0.1f, 0.14f, 0.24f, 1.f};

// Helpers the screens share.
// Paints every button under `root` that still has the plain white look in the menu's blue.
void paintButtons(Transform& root);
// A button whose image the game tints (white or yellow): the image is a frame around a dark
// face, so labels read in both looks. The face is the frame's first child; labels go on it.
struct FramedButton {
    Button& button;
    Image& frame;
    Transform& face;
};
FramedButton framedButton(Menu& m, const std::string& name, Transform& parent, const Place& at,
                          std::function<void()> onClick, float border = 10.f);
GameObject& menuPanel(Menu& m, const std::string& name, const std::string& title, bool backdrop = true);
// A notice over a screen: a dimmed backdrop, a card with the message along its top; the
// caller adds the buttons.
GameObject& notice(Menu& m, Transform& parent, const std::string& name, const std::string& message,
                   glm::vec2 size = {900.f, 420.f});
// A back button in the panel's top-left corner.
Button& backButton(Menu& m, Transform& panel, const std::string& name, std::function<void()> onClick);
// A coin or gem balance: the icon and its text, right-aligned at `at`.
Text& balance(Menu& m, Transform& parent, const std::string& textName, const Place& at, bool gems);

}  // namespace rb::scenes
