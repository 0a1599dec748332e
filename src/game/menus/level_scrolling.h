#pragma once
// Moves the mission list so that the current mission comes into view: one entry is 420 units.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class GameStats;

class LevelScrolling : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> lvlScrolbar;  // the list's moving content
    Handle<GameStats> localgamestats;

    static constexpr float kEntryWidth = 420.f;
    static constexpr float kMoveSeconds = 1.f;
    static constexpr float kSecondMoveDelay = 0.3f;

    LevelScrolling();

    void LevelScroller();
    void Dis();  // the second move, 0.3 s after the first

private:
    void moveToCurrentLevel();
    std::optional<float> homeX_;  // where the list stands with mission 0 in front
};

}  // namespace rb::game
