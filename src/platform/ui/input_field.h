#pragma once
// A one-line text entry. A click focuses it; losing the selection (a press anywhere else) ends
// the edit and notifies `onEndEdit` with the text. `textComponent` shows the text. The input
// layer has no typed characters yet, so the text is set by code.
#include <string>

#include "platform/core/object.h"
#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace rb {

class InputField : public Selectable {
public:
    std::string text;
    Handle<Text> textComponent;
    Listeners<const std::string&> onEndEdit;

    bool isFocused() const { return focused_; }
    void activate();    // focuses the field when interactable
    void deactivate();  // ends the edit when focused

    void onPointerClick(const PointerEvent&) override { activate(); }
    void onDeselect() override { deactivate(); }
    void lateUpdate() override;
    void onDisable() override;

private:
    bool focused_ = false;
};

}  // namespace rb
