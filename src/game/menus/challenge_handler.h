#pragma once
// The progress panel of the three challenge courses: how many are done, a bar and a star each.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rb::game {

struct ChallengeSelection;

class ChallengeHandler : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    ChallengeSelection* challengeSelection = nullptr;
    Handle<Text> heading_text;
    Handle<Text> course_text;
    Handle<Image> progress_filler;
    Handle<GameObject> level_1_starts;
    Handle<GameObject> level_2_starts;
    Handle<GameObject> level_3_starts;

    static constexpr float kCheckDelay = 0.1f;

    ChallengeHandler();
    void start() override;
    void DelayCheck();
};

}  // namespace rb::game
