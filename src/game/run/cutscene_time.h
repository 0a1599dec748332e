#pragma once
// Sits on the resume countdown shown after a revive; the end of its animation calls ResumeTime.
#include "platform/core/component.h"

namespace rb::game {

class CutsceneTime : public Component {
public:
    CutsceneTime();
    // Puts the game clock back to normal and, in a run, drives on.
    void ResumeTime();
};

}  // namespace rb::game
