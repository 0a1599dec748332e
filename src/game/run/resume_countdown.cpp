/*
 * Enabling the component starts a routine that writes each number, waits, and sends its message
 * after the last wait.
 */
#include "game/run/resume_countdown.h"

#include <string>

#include "platform/core/game_object.h"

namespace rb::game {

ResumeCountdown::ResumeCountdown() { bindRoutine("CountDown", &ResumeCountdown::CountDown); }

void ResumeCountdown::onEnable() { startRoutine("CountDown"); }

Routine ResumeCountdown::CountDown() {
    // With the defaults, three waits of 0.6 give about 1.8 seconds; a from of zero or less sends
    // the message at once.
    for (int n = from; n > 0; --n) {
        if (countText) countText->text = std::to_string(n);
        co_await realSeconds(stepSeconds);
    }
    gameObject().sendMessage("ResumeTime");
}

void ResumeCountdown::listReferences(ReferenceList& refs) const {
    refs("countText", countText);
}

}  // namespace rb::game
