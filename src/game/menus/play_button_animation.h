#pragma once
// A hint arrow that slides towards a play button and fades, over and over, after a first wait.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace rb::game {

class PlayButtonAnimation : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<RectTransform> firstArrow;  // with an image on its object
    glm::vec2 endPos{0.f};

    static constexpr float kDelay = 5.5f;
    static constexpr float kSlide = 0.85f;
    static constexpr float kFade = 1.f;

    void start() override;
};

}  // namespace rb::game
