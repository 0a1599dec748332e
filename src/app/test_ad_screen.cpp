/*
 * Builds a full-screen ad display once in the engine's persistent scene, hidden, and from then on
 * only toggles and refreshes it. The constructor makes the objects and keeps handles to those that
 * change; update() reads the network's shown ad each time and copies its kind and remaining time
 * into them. Control goes back the other way through the close button, which calls the network
 * directly, so the screen itself holds no ad state and disappears on the update after the network
 * stops reporting an ad.
 */
#include "app/test_ad_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "art/art.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rb::app {
namespace {

GameObject& element(Scene& s, const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    GameObject& o = s.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, size, pos);
    return o;
}

// Takes no presses, so text lying over the backdrop or a button does not get in the way of the hit
// test.
Text& label(GameObject& o, const std::string& text, int size, glm::vec4 colour) {
    Text& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = colour;
    t.raycastTarget = false;
    return t;
}

}  // namespace

TestAdScreen::TestAdScreen(Engine& engine, TestAdNetwork& network) : network_(network) {
    Scene& s = engine.persistentScene();
    // Not tagged "UICanvas": the game must never mistake it for a scene's own canvas.
    GameObject& root = s.createObject("TestAdScreen");
    root.addComponent<Canvas>().sortingOrder = 1000;
    root.addComponent<RectTransform>();
    GameObject& back = s.createObject("Backdrop", &root.transform());
    back.addComponent<RectTransform>();
    Image& b = back.addComponent<Image>();
    b.color = {0.04f, 0.05f, 0.09f, 1.f};
    b.raycastTarget = true;  // the ad covers the game: nothing behind it takes a press
    Transform& R = back.transform();
    label(element(s, "Title", R, {0.5f, 0.5f}, {1400.f, 160.f}, {0.f, 170.f}), "TEST AD", 130,
          {1.f, 0.92156863f, 0.015686275f, 1.f});
    kind_ = &label(element(s, "Kind", R, {0.5f, 0.5f}, {1400.f, 80.f}, {0.f, 40.f}), "", 56, glm::vec4(1.f));
    countdown_ = &label(element(s, "Countdown", R, {0.5f, 0.5f}, {1400.f, 80.f}, {0.f, -70.f}), "", 48,
                        {0.8f, 0.85f, 0.95f, 1.f});
    GameObject& bar = element(s, "Bar", R, {0.5f, 0.5f}, {900.f, 28.f}, {0.f, -170.f});
    Image& barBack = bar.addComponent<Image>();
    barBack.sprite = art::sprite("loading_bar");
    barBack.color = {1.f, 1.f, 1.f, 0.15f};
    // Same size and centre as the faint bar behind it, so the unfilled part shows as the track.
    GameObject& fill = element(s, "Fill", bar.transform(), {0.5f, 0.5f}, {900.f, 28.f}, {0.f, 0.f});
    Image& f = fill.addComponent<Image>();
    f.sprite = art::sprite("loading_bar");
    f.color = {0.3f, 0.75f, 1.f, 1.f};
    f.filled = true;
    progress_ = &f;
    GameObject& close = element(s, "TestAdClose", R, {1.f, 1.f}, {130.f, 130.f}, {-110.f, -110.f});
    Image& ci = close.addComponent<Image>();
    ci.sprite = art::sprite("button_round");
    ci.color = {0.25f, 0.27f, 0.33f, 1.f};
    ci.raycastTarget = true;
    TestAdNetwork* net = &network_;
    // Captures the network's pointer rather than this screen, so the listener does not depend on
    // the screen's lifetime; the network must outlive the button.
    close.addComponent<Button>().onClick.add([net] { net->pressClose(); });
    GameObject& x = element(s, "Icon", close.transform(), {0.5f, 0.5f}, {70.f, 70.f}, {0.f, 0.f});
    Image& xi = x.addComponent<Image>();
    xi.sprite = art::sprite("close");
    xi.raycastTarget = false;
    root.setActive(false);
    root_ = &root;
}

void TestAdScreen::update() {
    GameObject* root = root_.get();
    if (!root) return;
    const std::optional<TestAdNetwork::ShownAd> ad = network_.shownAd();
    // Comes before the early return so that the end of an ad also hides the screen.
    root->setActive(ad.has_value());
    if (!ad) return;
    const bool rewarded = ad->kind == TestAdNetwork::Kind::Rewarded;
    // The floor keeps the division below defined when the configured length is zero.
    const double length = std::max(network_.config().videoLengthSeconds, 1e-6);
    if (Text* t = kind_.get()) t->text = rewarded ? "Rewarded video" : "Interstitial";
    if (Text* t = countdown_.get()) {
        // Rounded up, so 0.2 s left still reads 1 and the closing text waits until no time
        // remains.
        const int left = static_cast<int>(std::ceil(ad->remainingSeconds));
        // Written in place: the screen is drawn every frame and must not allocate for it.
        std::array<char, 96> buf{};
        std::string_view line;
        if (left <= 0) {
            line = rewarded ? "Reward earned  -  close to go back" : "Close to go back";
        } else {
            const auto r = rewarded ? fmt::format_to_n(buf.data(), buf.size(), "Reward in {} s  -  closing now forfeits it", left)
                                    : fmt::format_to_n(buf.data(), buf.size(), "Ends in {} s", left);
            // format_to_n reports the untruncated length, which can exceed the buffer, hence the
            // clamp.
            line = std::string_view(buf.data(), std::min(r.size, buf.size()));
        }
        if (t->text != line) t->text.assign(line);
    }
    // Elapsed share of the ad: with a length of 30 s and 7.5 s left, 1 - 0.25 fills 0.75 of the
    // bar.
    if (Image* p = progress_.get()) p->setFillAmount(static_cast<float>(1.0 - ad->remainingSeconds / length));
}

}  // namespace rb::app
