// The boot scene's services: the remote ad switch (kept for the whole process, its fetch bound
// to its opening), the device check and the launch event.
#include "game/ads/analytics_manager.h"
#include "game/ads/device_manager.h"
#include "game/ads/on_event.h"
#include "game/ads/remote_server_ads.h"
#include "scenes/ads/ads_kit.h"
#include "scenes/scene_list.h"

namespace rb::scenes {

using namespace rb::game;

void buildBootServices(Scene& scene, GameData& data) {
    GameObject& remote = scene.createObject("RemoteServerAds");
    auto& ads = remote.addComponent<RemoteServerAds>();
    ads.ConfigAd = true;
    ads.setBaseUrl(data.settings.adStatusBaseUrl);
    relay(remote).events.onEnable.add(sceneCall(ads, &RemoteServerAds::DelayStart));

    auto& device = scene.createObject("DeviceManager").addComponent<DeviceManager>();
    device.deviceList = data.settings.deviceList;
    device.probeUrl = data.settings.probeUrl;

    GameObject& analytics = scene.createObject("AnalyticsManager");
    auto& am = analytics.addComponent<KorrinPkg::AnalyticsManager>();
    relay(analytics).events.onEnable.add(sceneCall(am, &KorrinPkg::AnalyticsManager::SimpleEvent, std::string("app_start")));
}

}  // namespace rb::scenes
