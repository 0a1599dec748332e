#pragma once
// A two-picture promotion slider: every `adstaytime` seconds of game time the next game's
// picture slides in over `moveSpeed` seconds while the other fades out. The pictures take turns
// by the parity of the entry's index, so after a wrap to entry 0 the same picture is reused in
// place. A press opens the link of the entry shown last.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/ads/promotion.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb {
class Image;
}

namespace rb::game {

class InhouseAdSlider : public Component {
public:
    std::vector<AdsList> inhouseads;  // at least one entry
    int currentAdNo = 0;              // index of the next entry to show
    Handle<Image> firstImage;
    Handle<Image> secondImage;
    glm::vec2 adDisplayedPosition{0.f};  // anchored position of a shown picture
    glm::vec2 adStartPosition{0.f};      // where a picture waits to slide in
    float moveSpeed = 1.f;               // seconds of the slide
    float adstaytime = 5.f;              // seconds between two slides (game clock)

    InhouseAdSlider();
    void start() override;
    void listReferences(ReferenceList& refs) const override;

    void UpdateAdPosition();
    void OpenGameLink();
    const std::string& shownLink() const { return adurl; }

    static constexpr float kFadeSeconds = 2.f;

private:
    std::string adurl;
};

}  // namespace rb::game
