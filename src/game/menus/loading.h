#pragma once
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace rb::game {

// The boot loading bar. It fills on real time, so it finishes even while the game clock stands.
class Loading : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static constexpr float kFillSeconds = 1.3f;

    Handle<Image> filler;

    Loading();
    void start() override;
    void ShowAd();
};

}  // namespace rb::game
