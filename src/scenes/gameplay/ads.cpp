// The run's ad points, cross-promotion and analytics, laid over the panels that panels.cpp made.
#include <string>

#include "game/ads/analytics_manager.h"
#include "game/ads/counts_ads.h"
#include "game/ads/gp_ads.h"
#include "game/ads/in_house_ads_button.h"
#include "game/ads/in_house_game_links.h"
#include "game/ads/inhouse_ad_link.h"
#include "game/ads/inhouse_ad_slider.h"
#include "game/ads/loading_ad.h"
#include "game/ads/pauseads.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "scenes/ads/ads_kit.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

Button& buttonOf(GameObject& panel, const std::string& name) {
    Transform* t = panel.transform().find(name);
    if (!t || !t->gameObject().getComponent<Button>())
        throw MissingReference("No button \"" + name + "\" on " + panel.name());
    return *t->gameObject().getComponent<Button>();
}

// "mission", "challenge", "endless" or "free": the run's game type as the events name it.
std::string runName() {
    if (!Splash::_instance) return "run";
    switch (Splash::Instance().gametype) {
        case Gametype::Mission: return "mission";
        case Gametype::Challenge: return "challenge";
        case Gametype::infinite: return "endless";
        case Gametype::freeMode: return "free";
    }
    return "run";
}

}  // namespace

void buildAdsAndServices(UiBuilder& ui, Scene& s, Transform& C, GameData& data, GameManager& gm) {
    GameObject& analytics = s.createObject("AnalyticsManager");
    auto& am = analytics.addComponent<KorrinPkg::AnalyticsManager>();
    GameObject& pause = *gm.PausePanel;
    GameObject& complete = *gm.lvlCompletePanel;
    GameObject& fail = *gm.lvlFailPanel;

    // Interstitials: every second pause (counted across launches), every fourth press of the
    // buttons that leave a paused or finished run, and the loading cover on the way home from a
    // result. The remote switch hears about each point.
    pause.addComponent<pauseads>();
    relay(pause).events.onEnable.add(adShownCall());
    for (const char* name : {"ResumeBtn", "ReStartCallBack", "MainMenuClick"})
        buttonOf(pause, name).gameObject().addComponent<CountsAds>();
    for (GameObject* panel : {&complete, &fail})
        for (const char* name : {"ReStartCallBack", "NextBtnClick"})
            if (Transform* t = panel->transform().find(name)) t->gameObject().addComponent<CountsAds>();
    // Last on the canvas, so it covers the result it leaves.
    GameObject& cover = ui.panel("Loading_Ad_Panel", C, false, {0.f, 0.f, 0.f, 0.9f});
    ui.text("Label", cover.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 0.f}}, "LOADING...", 70);
    cover.addComponent<GpAds>();
    cover.addComponent<Loading_ad>();
    relay(cover).events.onEnable.add(adShownCall());
    GameObject* coverObj = &cover;
    for (GameObject* panel : {&complete, &fail})
        buttonOf(*panel, "GotoHomeCallBack").onClick.add([coverObj] { coverObj->setActive(true); });

    // Cross-promotion: a rotating button on the pause panel with the maker's two fixed links,
    // a slider on each result panel.
    // Around the pause panel's card: the rotating promotion in the top corner, the links below.
    promotionButton(ui, pause.transform(), {{1.f, 1.f}, {240.f, 240.f}, {-150.f, -150.f}}, data);
    auto& links = pause.addComponent<InHouseGameLinks>();
    links.link1 = data.settings.links.makerGames;
    links.link2 = data.settings.links.featuredGame;
    InHouseGameLinks* l = &links;
    ui.button("Link1click", pause.transform(), {{1.f, 0.f}, {300.f, 100.f}, {-190.f, 80.f}}, "MORE GAMES", [l] { l->Link1click(); });
    ui.button("Link2Click", pause.transform(), {{1.f, 0.f}, {300.f, 100.f}, {-510.f, 80.f}}, "TRY THIS", [l] { l->Link2Click(); });
    // On the result cards, right of the payout table.
    for (GameObject* panel : {&complete, &fail})
        promotionSlider(ui, panel->transform(), {{0.5f, 0.5f}, {300.f, 300.f}, {470.f, 110.f}}, data);
    auto& featured = complete.addComponent<InhouseAdLink>();
    ui.button("Openlink", complete.transform(), {{0.5f, 0.5f}, {300.f, 90.f}, {470.f, -90.f}}, "NEW GAME",
              sceneCall(featured, &InhouseAdLink::Openlink, data.settings.links.featuredGame));
    // What the result panels show over their card stays over the promotion too.
    for (GameObject* panel : {&complete, &fail})
        for (const char* name : {"reward_panel", "loading"})
            if (Transform* t = panel->transform().find(name)) t->setAsLastSibling();

    // Analytics: the run from its start to its end by game type, how it ended, the revive offer
    // and what the player did with it, and the reward videos asked for and earned.
    // The run's relay sits on the manager's own object, so that the manager is still there when
    // the scene goes and the relay reports the end.
    const std::string type = runName();
    relay(analytics).events.onEnable.add(sceneCall(am, &KorrinPkg::AnalyticsManager::GameplayEvent, type + "_start"));
    relay(analytics).events.onDisable.add(sceneCall(am, &KorrinPkg::AnalyticsManager::GameplayEvent, type + "_end"));
    trackOpening(complete, am, "level_complete");
    GameObject& revive = *gm.ReviveReward_Panel;
    // An offer is declined when the run fails under it: NO THANKS, or its countdown running out.
    // A press on NO THANKS while an earned revive is on its way changes nothing, so it is none.
    relay(fail).events.onEnable.add([tracker = Handle<KorrinPkg::AnalyticsManager>(am), offer = Handle<GameObject>(revive)] {
        if (tracker && offer && offer->activeInHierarchy()) tracker->GameplayEvent("revive_declined");
    });
    trackOpening(fail, am, "level_fail");
    trackOpening(revive, am, "revive_offer");
    trackClicks(buttonOf(revive, "WatchAdToRevive"), am, "revive_video");
    trackClicks(buttonOf(complete, "DoubleRewardBtnClick"), am, "double_coins_video");
    trackClicks(buttonOf(fail, "RewardVideoSkiplevelClick"), am, "skip_level_video");
    if (Transform* t = complete.transform().find("reward_panel")) trackOpening(t->gameObject(), am, "double_coins_earned");
    if (Transform* t = fail.transform().find("reward_panel")) trackOpening(t->gameObject(), am, "skip_level_earned");
}

}  // namespace rb::scenes
