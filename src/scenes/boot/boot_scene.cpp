#include "art/art.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/audio.h"
#include "game/menus/loading.h"
#include "game/menus/pre_load_shader.h"
#include "game/menus/splash_wait.h"
#include "game/profile/game_stats.h"
#include "game/profile/logs_manager.h"
#include "game/profile/splash.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_list.h"

namespace rb::scenes {

// The splash with its loading bar. The bar (real time, 1.3 s) and the splash wait (game time,
// 1.5 s) both lead to the menu; whichever asks first wins, the other dies with the scene.
void buildBootScene(Scene& scene, game::GameData& data) {
    GameObject& boot = scene.createObject("Splash");
    boot.addComponent<game::KorrinPkg::LogsManager>().enableLogs = data.settings.log;
    boot.addComponent<game::GameStats>();
    auto& splash = boot.addComponent<game::Splash>();
    splash.gametype = game::Splash::Gametype::Mission;
    splash.mode = game::Splash::Mode::OneWay;
    splash.carCount = static_cast<int>(data.catalogue.cars.size());
    splash.missionCount = static_cast<int>(data.catalogue.missions.MissionObjects.size());

    // The click and music player lives from here to the end of the process.
    GameObject& audioObj = scene.createObject("Audio");
    auto& audio = audioObj.addComponent<game::KorrinPkg::Audio>();
    auto& click = scene.createObject("ClickSource", &audioObj.transform()).addComponent<AudioSource>();
    click.playOnAwake = false;
    click.setClip(art::clip("click"));
    auto& music = scene.createObject("MusicSource", &audioObj.transform()).addComponent<AudioSource>();
    music.playOnAwake = false;
    music.setLoop(true);
    music.setVolume(0.5f);
    audio.clip = &click;
    audio.music = &music;
    audio.menuMusic = art::clip("menu_music");
    audio.gameplayMusic = art::clip("gameplay_music");

    scene.createObject("VorpexAdController").addComponent<game::VorpexAdController>();
    buildBootServices(scene, data);

    scene.createObject("SplashWait").addComponent<game::Splash_wait>();
    scene.createObject("PreLoadShader").addComponent<game::PreLoadShader>().dataDir = data.dataDir;

    // The splash: the game's name over an evening road, the bar filling under it.
    GameObject& canvas = scene.createObject("Canvas");
    canvas.setTag("UICanvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    auto element = [&](const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) -> GameObject& {
        GameObject& o = scene.createObject(name, &parent);
        o.addComponent<RectTransform>().place(anchor, size, pos);
        return o;
    };
    GameObject& back = scene.createObject("Backdrop", &canvas.transform());
    back.addComponent<RectTransform>();  // the whole screen, whatever its shape
    back.addComponent<Image>().color = {0.05f, 0.07f, 0.13f, 1.f};
    Image& emblem = element("Emblem", canvas.transform(), {0.5f, 0.5f}, {300.f, 300.f}, {0.f, 190.f}).addComponent<Image>();
    emblem.sprite = art::sprite("icon");
    auto label = [&](const char* name, glm::vec2 size, glm::vec2 pos, const char* content, int fontSize, glm::vec4 colour) {
        Text& t = element(name, canvas.transform(), {0.5f, 0.5f}, size, pos).addComponent<Text>();
        t.text = content;
        t.fontSize = fontSize;
        t.color = colour;
        t.bestFit = true;
        t.raycastTarget = false;
    };
    label("Title", {1400.f, 170.f}, {0.f, -50.f}, "ROADBLAZE", 150, {1.f, 0.92156863f, 0.015686275f, 1.f});
    label("Tagline", {1200.f, 70.f}, {0.f, -160.f}, "Highway racing", 48, {0.75f, 0.8f, 0.9f, 1.f});
    // From the middle, as its label is, so the two stay together on a taller screen.
    GameObject& bar = element("LoadingBar", canvas.transform(), {0.5f, 0.5f}, {900.f, 36.f}, {0.f, -370.f});
    Image& track = bar.addComponent<Image>();
    track.sprite = art::sprite("loading_bar");
    track.color = {1.f, 1.f, 1.f, 0.15f};
    GameObject& filler = scene.createObject("filler", &bar.transform());
    filler.addComponent<RectTransform>();
    auto& fill = filler.addComponent<Image>();
    fill.sprite = art::sprite("loading_bar");
    fill.color = {1.f, 0.92156863f, 0.015686275f, 1.f};
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    bar.addComponent<game::Loading>().filler = &fill;
    label("LoadingText", {600.f, 60.f}, {0.f, -300.f}, "LOADING...", 40, {0.75f, 0.8f, 0.9f, 1.f});
}

}  // namespace rb::scenes
