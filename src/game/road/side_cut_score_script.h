#pragma once
// The near-miss popup text: each showing displays the running near-miss score ("100+") and
// raises it by 100 for the next one.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb {
class Text;
}

namespace rb::game {

class SideCutScoreScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static constexpr int kStep = 100;

    Handle<Text> sideWayScoreTxt;
    float lifeTime = 1.f;  // upper bound of timer
    float timer = 0.f;     // the run controller's timer, copied at each showing
    bool isFirstTime = false;  // the score has been raised for this showing

    void onEnable() override;
    void update() override;
};

}  // namespace rb::game
