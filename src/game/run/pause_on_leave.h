#pragma once
// A run the player steps away from pauses through the pause button's own operation, and waits
// on the pause panel until the player resumes it: when the game loses the player's attention
// (another window, a call; the sound, held by the platform meanwhile, comes back on return),
// when the run comes to be driven during such an absence, when the Back key (Escape, a pad's B)
// goes down while the run is being driven, and when a pad is unplugged while it is.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace rb::game {

class PauseOnLeave : public Component {
public:
    Handle<Button> pauseButton;

    void update() override;
    void listReferences(ReferenceList& refs) const override;

private:
    bool pausedWhileAway_ = false;  // this absence has paused the run already
    int padsSeen_ = 0;              // pads connected at the last frame step
};

}  // namespace rb::game
