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
#include "platform/ui/image.h"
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

    GameObject& canvas = scene.createObject("Canvas");
    canvas.setTag("UICanvas");
    GameObject& bar = scene.createObject("LoadingBar", &canvas.transform());
    GameObject& filler = scene.createObject("filler", &bar.transform());
    auto& fill = filler.addComponent<Image>();
    fill.sprite = art::sprite("loading_bar");
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    bar.addComponent<game::Loading>().filler = &fill;
}

}  // namespace rb::scenes
