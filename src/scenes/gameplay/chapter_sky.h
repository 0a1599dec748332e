#pragma once
// Scene dressing: when the run starts, every camera of the gameplay scene takes the sky and the
// fog of the chapter the run controller chose, so the four chapters read apart at a glance.
#include <vector>

#include "game/profile/catalogue.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace rb::scenes {

class ChapterSky : public Component {
public:
    std::vector<Handle<Camera>> cameras;
    const game::ChapterSelection* chapterSelection = nullptr;
    const std::vector<game::ChapterRecord>* chapters = nullptr;

    // After the run controller's start, which picks the chapter.
    void start() override;
    void listReferences(ReferenceList& refs) const override;
};

}  // namespace rb::scenes
