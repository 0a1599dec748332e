#include "game/menus/loading.h"
#include "game/menus/pre_load_shader.h"
#include "game/menus/splash_wait.h"
#include "game/profile/game_stats.h"
#include "game/profile/logs_manager.h"
#include "game/profile/splash.h"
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

    scene.createObject("SplashWait").addComponent<game::Splash_wait>();
    scene.createObject("PreLoadShader").addComponent<game::PreLoadShader>().dataDir = data.dataDir;

    GameObject& canvas = scene.createObject("Canvas");
    canvas.setTag("UICanvas");
    GameObject& bar = scene.createObject("LoadingBar", &canvas.transform());
    GameObject& filler = scene.createObject("filler", &bar.transform());
    auto& fill = filler.addComponent<Image>();
    fill.sprite = "loading_bar";
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    bar.addComponent<game::Loading>().filler = &fill;
}

}  // namespace rb::scenes
