#pragma once
// Copies the edited player name into the shown one.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/object.h"
#include "platform/ui/input_field.h"

namespace rb::game {

class ChangeName : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<InputField> nameBefore;
    Handle<InputField> nameAfter;

    void onNameChange();
};

}  // namespace rb::game
