#pragma once
// Slides a scroll view's content so that a chosen child comes into the scroll area.
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace rb::game {

class AutoSlideScrollView : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<ScrollRect> scrollView;
    Handle<RectTransform> contentTransform;
    Handle<RectTransform> scrollTransform;
    glm::vec2 startcontentPos{0.f};
    float duration = 0.5f;
    glm::vec2 endPosition{0.f};

    void onEnable() override;

    // Centres `targetObject`, a child of the content, clamped to the content's ends.
    void ScrollTo(GameObject& targetObject);
    void ScrollToSelectedObject(GameObject& selectedObject);

    // The content offset that centres child `index` of `count`, clamped to [0, W - V].
    static float centredOffset(float contentWidth, float viewWidth, int count, int index);
};

}  // namespace rb::game
