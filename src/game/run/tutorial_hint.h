#pragma once
// One tutorial screen's lesson: the screen moves on by itself once the player has done what it
// asks or has had it in view for a while of driving (as its own button would move it), and goes
// as soon as the run is over, so a hint never stays up for a whole run or over a result.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/references.h"
#include "platform/ui/text.h"

namespace rb::game {

class TutorialManager;

class TutorialHint : public Component {
public:
    enum class Lesson { ChangeLane, Brake, Nitro, Camera };

    void listReferences(ReferenceList& refs) const override;

    Handle<TutorialManager> manager;  // the tutorial this screen belongs to
    int step = 0;                     // this screen's index in the tutorial's list
    Lesson lesson = Lesson::ChangeLane;
    float showFor = 8.f;              // seconds of driving before it moves on unlearned (for the
                                      // nitro, of driving with a nitro to fire)
    // The screen's words. Under the tilt scheme there are no steering buttons to name: when
    // `tiltText` is set, `text` says it instead while that scheme is chosen (also mid-run).
    Handle<Text> text;
    std::string tiltText;

    void onEnable() override;
    void update() override;

private:
    bool learned() const;
    void sayForScheme();

    std::string buttonsText_;
    int scheme_ = -1;

    int cameraWhenShown_ = 0;
    float shown_ = 0.f;
};

}  // namespace rb::game
