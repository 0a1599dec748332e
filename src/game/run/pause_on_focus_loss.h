#pragma once
// A run that loses the player's attention (another window, a call) pauses through the pause
// button's own operation, and waits on the pause panel until the player resumes it; the sound,
// held by the platform while the game is in the background, comes back on return.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace rb::game {

class PauseOnFocusLoss : public Component {
public:
    Handle<Button> pauseButton;

    void update() override;
    void listReferences(ReferenceList& refs) const override;

private:
    bool hadFocus_ = true;
};

}  // namespace rb::game
