#pragma once
// Lets it snow in front of the camera in the snow chapter. Decided each time the camera is shown.
#include "platform/core/references.h"
#include "platform/core/component.h"

namespace rb::game {

struct ChapterSelection;

class SnowCamera : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    ChapterSelection* chapterSelection = nullptr;

    void onEnable() override;
};

}  // namespace rb::game
