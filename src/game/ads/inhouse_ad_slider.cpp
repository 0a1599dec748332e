/*
 * Each update slides one image in, fades the other out, stores the entry's link and schedules the
 * next update, so the single call from start() keeps the cycle going. The name bound in the
 * constructor is the one the schedule uses.
 */
#include "game/ads/inhouse_ad_slider.h"

#include "platform/core/game_object.h"
#include "platform/core/references.h"
#include "platform/services/link.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace rb::game {

InhouseAdSlider::InhouseAdSlider() { bind("UpdateAdPosition", &InhouseAdSlider::UpdateAdPosition); }

void InhouseAdSlider::start() { UpdateAdPosition(); }

void InhouseAdSlider::UpdateAdPosition() {
    // An empty list stops here: nothing shown, nothing scheduled.
    const AdsList& entry = inhouseads.at(static_cast<std::size_t>(currentAdNo));
    const bool even = currentAdNo % 2 == 0;
    Image& incoming = even ? *firstImage : *secondImage;
    Image& outgoing = even ? *secondImage : *firstImage;

    incoming.gameObject().setActive(true);
    // This image's last turn as the outgoing one faded it to 0, so it must be made opaque again.
    incoming.setAlpha(1.f);
    incoming.sprite = entry.adImage;
    // The slide and the fade run on real time; the schedule below follows the game clock.
    if (auto* rt = incoming.gameObject().getComponent<RectTransform>())
        rt->tweenAnchoredPosition(adDisplayedPosition, moveSpeed).realTime();
    // The outgoing image jumps back to its start only once the fade has ended, so the move is not
    // seen. The callback holds copies and does not need this component.
    Handle<Image> out(outgoing);
    const glm::vec2 startPos = adStartPosition;
    outgoing.tweenAlpha(0.f, kFadeSeconds).realTime().onComplete([out, startPos] {
        if (Image* img = out.get())
            if (auto* rt = img->gameObject().getComponent<RectTransform>()) rt->setAnchoredPosition(startPos);
    });
    adurl = entry.adlink;
    // From here the index names the next entry, which is why a press uses the stored link. With
    // three entries, 2 wraps to 0.
    if (++currentAdNo > static_cast<int>(inhouseads.size()) - 1) currentAdNo = 0;
    invoke("UpdateAdPosition", adstaytime);
}

void InhouseAdSlider::listReferences(ReferenceList& refs) const {
    refs("inhouseads", !inhouseads.empty())("firstImage", firstImage)("secondImage", secondImage);
}

void InhouseAdSlider::OpenGameLink() { openLink(adurl); }

}  // namespace rb::game
