/*
 * Starts two endless tweens on the arrow, slide and fade; they share the delay but last 0.85 and
 * 1, so their repeats drift apart.
 */
#include "game/menus/play_button_animation.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace rb::game {

void PlayButtonAnimation::start() {
    firstArrow->tweenAnchoredPosition(endPos, kSlide).loops(-1).delay(kDelay).ease(Ease::Linear);
    if (Graphic* g = firstArrow->gameObject().getComponent<Graphic>())
        g->tweenAlpha(0.f, kFade).loops(-1).delay(kDelay).ease(Ease::Linear);
}

void PlayButtonAnimation::listReferences(ReferenceList& refs) const {
    refs("firstArrow", firstArrow);
}

}  // namespace rb::game
