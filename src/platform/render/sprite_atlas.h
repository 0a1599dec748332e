#pragma once
// The UI's sprites packed into one picture, so that a whole UI frame draws from one texture.
// The art layer paints each sprite; pack() places them on a page with a margin of repeated edge
// pixels around each, so filtering and smaller mip levels never bleed a neighbour in.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/pixel_image.h"

namespace rb {

struct SpriteSource {
    std::string name;
    PixelImage image;
    // Nine-slice borders in sprite pixels (left, bottom, right, top): the corners keep their size
    // and the edges stretch when the sprite is drawn larger. Zero everywhere stretches the whole.
    glm::vec4 border{0.f};
};

struct SpriteFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // on the page, y from the top
    glm::vec4 border{0.f};
};

class SpriteAtlas {
public:
    static constexpr int kMargin = 4;

    // Throws std::invalid_argument when the sprites do not fit on a page of maxSize.
    static SpriteAtlas pack(std::vector<SpriteSource> sprites, int maxSize = 2048);

    const PixelImage& page() const { return page_; }
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    const SpriteFrame* find(std::string_view name) const;
    // The page's top-left pixel is opaque white: the plain quads of images without a sprite.
    static constexpr int kWhiteX = 0, kWhiteY = 0;

private:
    PixelImage page_;
    std::vector<SpriteFrame> frames_;
};

}  // namespace rb
