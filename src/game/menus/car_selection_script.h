#pragma once
// Brings the garage's car out a moment after the garage opens.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class CarSelectionScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> carObject;

    static constexpr float kShowDelay = 0.4f;

    CarSelectionScript();
    void onEnable() override;
    void ShowCarModel();
};

}  // namespace rb::game
