#pragma once
// The "3, 2, 1" shown before a revived run drives on. It counts on real time (the game clock is
// all but stopped meanwhile) and at its end sends "ResumeTime" to its object, where the
// CutsceneTime component takes over.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

class ResumeCountdown : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<Text> countText;
    int from = 3;
    float stepSeconds = 0.6f;

    ResumeCountdown();
    void onEnable() override;
    Routine CountDown();
};

}  // namespace rb::game
