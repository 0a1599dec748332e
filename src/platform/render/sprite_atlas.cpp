/*
 * Packs sprites into one page in rows and finds them by name. pack() tries ever wider pages and
 * copies pixels once a whole layout fits, so a failed try costs no image work. Frames come out in
 * packing order, tallest first, not in the order given.
 */
#include "platform/render/sprite_atlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace rb {

// Linear search; of two frames with the same name, the one packed first is returned.
const SpriteFrame* SpriteAtlas::find(std::string_view name) const {
    for (const SpriteFrame& f : frames_)
        if (f.name == name) return &f;
    return nullptr;
}

SpriteAtlas SpriteAtlas::pack(std::vector<SpriteSource> sprites, int maxSize) {
    // Shelf packing, tallest first; a 16 px white block goes first for plain quads.
    SpriteSource white{"", PixelImage(16, 16), {}};
    std::fill(white.image.rgba.begin(), white.image.rgba.end(), std::uint8_t{255});
    std::vector<std::size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices leaves the sprites where they are; the stable sort keeps the given order
    // among equal heights.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sprites[a].image.height > sprites[b].image.height; });

    struct Placed {
        const SpriteSource* src;
        int x, y;
    };
    std::vector<Placed> placed;
    int width = 256;
    // Grow the page width until everything fits under maxSize in height.
    for (;; width *= 2) {
        // By default the widths tried are 256, 512, 1024 and 2048; a maxSize below 256 throws at
        // once.
        if (width > maxSize) throw std::invalid_argument("the UI sprites do not fit on one atlas page");
        placed.clear();
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        auto put = [&](const SpriteSource& s) {
            const int w = s.image.width + 2 * kMargin, h = s.image.height + 2 * kMargin;
            // Too wide even for an empty shelf, so just a wider page can help.
            if (w > width) return false;
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            placed.push_back({&s, x + kMargin, y + kMargin});
            x += w;
            shelf = std::max(shelf, h);
            return y + shelf <= maxSize;
        };
        // The white block sits flush in the corner so kWhiteX/Y address it.
        placed.push_back({&white, 0, 0});
        // The next sprite's cell starts at x = 20, so its own pixels start at 24, after its
        // margin.
        x = 16 + kMargin;
        shelf = 16 + kMargin;
        for (std::size_t i : order)
            if (!put(sprites[i])) {
                fits = false;
                break;
            }
        if (!fits) continue;
        // The page height is rounded up to a power of two: 300 used rows give 512.
        int height = 1;
        while (height < y + shelf) height *= 2;
        SpriteAtlas atlas;
        atlas.page_ = PixelImage(width, height);
        for (const Placed& p : placed) {
            const PixelImage& img = p.src->image;
            // The sprite and a margin of its own edge pixels repeated outwards.
            const int m = p.src == &white ? 0 : kMargin;
            for (int yy = -m; yy < img.height + m; ++yy)
                for (int xx = -m; xx < img.width + m; ++xx) {
                    // Outside the image the nearest edge pixel is read, so xx from -4 to 0 all
                    // copy column 0.
                    const int sx = std::clamp(xx, 0, img.width - 1), sy = std::clamp(yy, 0, img.height - 1);
                    std::memcpy(atlas.page_.at(p.x + xx, p.y + yy), img.at(sx, sy), 4);
                }
            if (p.src != &white)
                atlas.frames_.push_back({p.src->name, p.x, p.y, img.width, img.height, p.src->border});
        }
        return atlas;
    }
}

}  // namespace rb
