#include "game/menus/level_scrolling.h"

#include "game/profile/game_stats.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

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
// the second move starting while the first is under way, lands on the same place.
void LevelScrolling::moveToCurrentLevel() {
    Transform& content = lvlScrolbar->transform();
    if (!homeX_) homeX_ = content.localPosition().x;
    const glm::vec3 at = content.localPosition();
    const glm::vec3 to{*homeX_ - static_cast<float>(GameStats::CurrentLevel()) * kEntryWidth, at.y, 0.f};
    gameObject().engine().tweens().localPosition(content, to, kMoveSeconds).target(lvlScrolbar->id());
}

void LevelScrolling::listReferences(ReferenceList& refs) const {
    refs("lvlScrolbar", lvlScrolbar);
}

}  // namespace rb::game
