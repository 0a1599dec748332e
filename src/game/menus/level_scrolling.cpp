#include "game/menus/level_scrolling.h"

#include <algorithm>

#include "game/profile/game_stats.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace rb::game {

LevelScrolling::LevelScrolling() {
    localgamestats = GameStats::Instance;
    bind("Dis", &LevelScrolling::Dis);
}

void LevelScrolling::LevelScroller() {
    if (GameStats::CurrentLevel() >= 0) {
        Log::error("Scroll");
        moveToCurrentLevel();
    }
    invoke("Dis", kSecondMoveDelay);
}

void LevelScrolling::Dis() { moveToCurrentLevel(); }

// Measured from where the list first stood, not from where it is: opening the list again, or
// the second move starting while the first is under way, lands on the same place. The last few
// missions cannot come to the front: the list stops where its end meets the view's edge, as a
// drag would, instead of leaving an empty stretch after the last mission.
void LevelScrolling::moveToCurrentLevel() {
    Transform& content = lvlScrolbar->transform();
    RectTransform* list = lvlScrolbar->getComponent<RectTransform>();
    if (!homeX_) homeX_ = content.localPosition().x;
    glm::vec3 at = content.localPosition();
    // A drag shifts the anchored position, which this move does not set: hand the shift to the
    // local position, where the list stays put on screen, so the move lands where it would have.
    if (list && list->anchoredPosition.x != 0.f) {
        at.x += list->anchoredPosition.x;
        list->anchoredPosition.x = 0.f;
        content.setLocalPosition(at);
    }
    float x = *homeX_ - static_cast<float>(GameStats::CurrentLevel()) * kEntryWidth;
    const Transform* parent = content.parent();
    const RectTransform* view = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
    if (list && view) x = std::max(x, *homeX_ - std::max(list->rect().width - view->rect().width, 0.f));
    const glm::vec3 to{x, at.y, 0.f};
    gameObject().engine().tweens().localPosition(content, to, kMoveSeconds).target(lvlScrolbar->id());
}

void LevelScrolling::listReferences(ReferenceList& refs) const {
    refs("lvlScrolbar", lvlScrolbar);
}

}  // namespace rb::game
