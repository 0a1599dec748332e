#pragma once
// Walks a new player through the tutorial screens once; the profile's "Tutorial" remembers that
// they have been seen.
#include "platform/core/references.h"
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class TutorialManager : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    std::vector<Handle<GameObject>> NextObjectOn;  // the screens, first one at index 0

    void start() override;
    // Shows screen `val` and hides the others; screen 3 marks the tutorial as seen.
    void ClickNextMove(int val);
};

}  // namespace rb::game
