/*
 * Shows or hides the panel its caller passes in; closing also toggles the group in
 * AnimatedObjects, which must be set before ClosePanel runs.
 */
#pragma once
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

// Panel switching for menu buttons.
class Transition : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> AnimatedObjects;

    void ClosePanel(GameObject& panel);
    void ChangePanel(GameObject& panel);
    void GrageEvent();
};

}  // namespace rb::game
