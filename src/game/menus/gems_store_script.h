#pragma once
// The gem store: shows the gem balance. Gems are only ever spent in the garage; nothing here
// changes them.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

class GemsStoreScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<GemsStoreScript> Instance;

    Handle<Text> totalCoins;  // the gem balance

    void awake() override;
    void AfterRewardGive();
    void BackBtnClick();
};

}  // namespace rb::game
