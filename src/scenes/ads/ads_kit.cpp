/*
 * Works while a scene is being built: it creates promotion widgets and hangs calls on event lists
 * that are raised later, when an object opens or a button is pressed. Both promotion builders fill
 * their widget from the settings' games and give it pointers to the images made for it, with the
 * pictures left blank at first. Opening events go through a relay component shared by whoever
 * tracks the same object, while click events join the button's own list.
 */
#include "scenes/ads/ads_kit.h"

#include <algorithm>

#include "art/art.h"
#include "game/ads/analytics_manager.h"
#include "game/ads/in_house_ads_button.h"
#include "game/ads/inhouse_ad_slider.h"
#include "game/ads/remote_server_ads.h"
#include "platform/ui/rect_mask.h"

namespace rb::scenes {

using namespace rb::game;

std::vector<PromotionEntry> promotedGames(const GameData& data) {
    std::vector<PromotionEntry> out;
    for (const PromotedGame& g : data.settings.links.otherGames)
        out.push_back({g.name, std::string(art::sprite(g.picture)), g.link});
    return out;
}

std::function<void()> adShownCall() {
    // Captures nothing, so the call can be bound before the switch exists; `instance` must be set
    // by the time it runs.
    return [] { RemoteServerAds::instance->OnAdShown(); };
}

Button& buttonUnder(GameObject& root, const std::string& name) {
    Button* found = nullptr;
    for (Button* b : root.getComponentsInChildren<Button>(true)) {
        if (b->gameObject().name() != name) continue;
        // The search goes on after a match, since stopping there would let a duplicate name bind
        // the wrong button unnoticed.
        if (found) throw MissingReference("More than one button \"" + name + "\" under " + root.name());
        found = b;
    }
    if (!found) throw MissingReference("No button \"" + name + "\" under " + root.name());
    return *found;
}

KorrinGameSet::OnEvent& relay(GameObject& obj) {
    // An existing relay is reused, so calls bound from several places gather on one component
    // instead of each adding another.
    if (auto* r = obj.getComponent<KorrinGameSet::OnEvent>()) return *r;
    return obj.addComponent<KorrinGameSet::OnEvent>();
}

void trackOpening(GameObject& obj, KorrinPkg::AnalyticsManager& am, const std::string& name) {
    relay(obj).events.onEnable.add(sceneCall(am, &KorrinPkg::AnalyticsManager::GameplayEvent, name));
}

void trackClicks(Button& button, KorrinPkg::AnalyticsManager& am, const std::string& name) {
    button.onClick.add(sceneCall(am, &KorrinPkg::AnalyticsManager::GameplayEvent, name));
}

InHouseAdsButton& promotionButton(UiBuilder& ui, Transform& parent, const Place& at, const GameData& data) {
    Button& button = ui.button("InHouseAdsButton", parent, at, "", nullptr);
    Transform& B = button.transform();
    auto& promo = button.gameObject().addComponent<InHouseAdsButton>();
    promo.gamesData = promotedGames(data);
    // The name along the bottom, the picture square above it: the games' pictures are icons.
    const float side = std::min(at.size.x - 24.f, at.size.y - 84.f);
    // For a 240 by 240 button the side is min(216, 156) = 156 and the centre is 72 + 78 = 150, so
    // the picture spans 72 to 228. The name below it spans 10 to 66, leaving the two 6 units
    // apart.
    promo.nonAnimatingImage = &ui.image("nonAnimatingImage", B, {{0.5f, 0.f}, {side, side}, {0.f, 72.f + side / 2.f}}, "");
    promo.GameName = &ui.text("GameName", B, {{0.5f, 0.f}, {at.size.x - 20.f, 56.f}, {0.f, 38.f}}, "", 34, kInk);
    promo.GameName->bestFit = true;
    return promo;
}

InhouseAdSlider& promotionSlider(UiBuilder& ui, Transform& parent, const Place& at, const GameData& data) {
    GameObject& frame = ui.element("InhouseAdSlider", parent, at);
    frame.addComponent<RectMask>();  // a picture waiting or sliding in shows only inside the frame
    auto& slider = frame.addComponent<InhouseAdSlider>();
    slider.inhouseads = promotedGames(data);
    slider.adDisplayedPosition = {0.f, 0.f};
    slider.adStartPosition = {at.size.x, 0.f};  // waits to the right, slides in leftwards
    // Both pictures begin at the waiting position. With a frame 300 wide their centre is 300 to
    // the right, so their left edge meets the frame's right edge at 150 and the mask hides them
    // whole.
    const Place picture{{0.5f, 0.5f}, at.size, slider.adStartPosition};
    slider.firstImage = &ui.image("firstImage", frame.transform(), picture, "");
    slider.secondImage = &ui.image("secondImage", frame.transform(), picture, "");
    // Copied into the press handler below. That button's own image is made fully transparent, so
    // the pictures under it stay visible.
    InhouseAdSlider* s = &slider;
    // The press opens the game shown last; the button lies over both pictures.
    ui.button("OpenGameLink", frame.transform(), {{0.5f, 0.5f}, at.size, {0.f, 0.f}}, "", [s] { s->OpenGameLink(); })
        .gameObject()
        .getComponent<Image>()
        ->color = glm::vec4(0.f);
    return slider;
}

}  // namespace rb::scenes
