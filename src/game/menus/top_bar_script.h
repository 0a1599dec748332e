#pragma once
// The balances at the top of the menu.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

class TopBarScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<TopBarScript> instance;

    Handle<Text> currentCointxt;
    Handle<Text> currentgemstxt;

    void awake() override;
    void onEnable() override;
};

}  // namespace rb::game
