/*
 * Turns a TrueType font into a page of signed distances, with the metrics and kerning needed to
 * set text from it. The constructor does all the work: it rasterises and crops the wanted code
 * points, copies kerning and cap height, packs the bitmaps on shelves and converts their coverage
 * to distances. glyphs_ and the temporary bitmaps run in parallel, and ranges_ maps a code point
 * to its index in both. Afterwards the lookups only read, so a reference from glyph() lasts as
 * long as the atlas.
 */
#include "platform/backends/gl/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace rb {
namespace {

constexpr char32_t kReplacement = U'?';
// Large but finite: two seeds of this value subtract to 0 in edt1d, where real infinities would
// give NaN.
constexpr float kInf = 1e20f;

// Squared distances along one row or column (Felzenszwalb and Huttenlocher), in place.
void edt1d(float* f, int n, int stride, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
    d.resize(n);
    v.resize(n);
    z.resize(n + 1);
    auto at = [&](int i) { return f[i * stride]; };
    // v[0..k] are the roots of the parabolas on the lower envelope, and the one at v[i] is lowest
    // from z[i] to z[i + 1]. Needs n of at least 1.
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        // Where the parabolas of q and r cross: zeros at 0 and 3 meet at 9 / 6 = 1.5, so pixel 1
        // measures to 0 and pixel 2 to 3. The divisor is at least 2, so 0 against kInf gives -5e19
        // at worst, still above z[0].
        auto meet = [&](int r) { return ((at(q) + q * q) - (at(r) + r * r)) / (2.f * (q - r)); };
        float s = meet(v[k]);
        while (s <= z[k]) {  // z[0] is -inf, so k never drops below 0
            --k;
            s = meet(v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + at(v[k]);
    }
    // Copied back only now, because at() needs the old values of f until the last distance is
    // known.
    for (int q = 0; q < n; ++q) f[q * stride] = d[q];
}

// Squared distances add up by axis: the columns leave each pixel its best vertical cost, and the
// rows then add the horizontal part.
void edt2d(std::vector<float>& grid, int w, int h) {
    std::vector<float> d;
    std::vector<int> v;
    std::vector<float> z;
    for (int x = 0; x < w; ++x) edt1d(grid.data() + x, h, w, d, v, z);
    for (int y = 0; y < h; ++y) edt1d(grid.data() + static_cast<std::size_t>(y) * w, w, 1, d, v, z);
}

struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<float> coverage;
};

}  // namespace

std::string GlyphAtlas::defaultFontPath() {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
    };
    // With an error_code, a path that cannot be examined counts as false instead of throwing.
    std::error_code ec;
    for (const char* c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

GlyphAtlas::GlyphAtlas(const std::string& fontPath) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), kBaseSize);
    if (!font)
        throw std::runtime_error("the font \"" + fontPath + "\" cannot be opened" +
                                 (fontPath.empty() ? std::string() : std::string(": ") + TTF_GetError()));
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    ascent_ = static_cast<float>(TTF_FontAscent(font));
    descent_ = static_cast<float>(TTF_FontDescent(font));
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(font));

    // Latin-1 and the few typographic marks the game's texts use.
    const std::pair<char32_t, char32_t> wanted[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2013, 0x2014}, {0x2022, 0x2022},
                                                    {0x2026, 0x2026}, {0x2190, 0x2193}, {0x2605, 0x2605}};
    std::vector<GlyphBitmap> bitmaps;
    for (auto [first, last] : wanted) {
        // The offset is taken before the range's glyphs are added: 0x20 to 0x7E fill 0 to 94, so
        // 0xA0 starts at 95.
        ranges_.push_back({first, last, glyphs_.size()});
        for (char32_t c = first; c <= last; ++c) {
            Glyph g;
            GlyphBitmap bm;
            int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
            if (TTF_GlyphIsProvided32(font, c) && TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &adv) == 0) {
                g.advance = static_cast<float>(adv);
                SDL_Surface* s = c == U' ' || c == 0xA0 ? nullptr : TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
                if (s) {
                    // The surface starts at the ascent line and at the pen (or at the glyph's left
                    // edge when it reaches left of the pen); crop it to what is inked.
                    SDL_LockSurface(s);
                    // The bounds start inside out, so x1 stays below x0 when no pixel has ink.
                    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
                    auto alphaAt = [&](int x, int y) {
                        const auto* row = static_cast<const Uint32*>(
                            static_cast<const void*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch));
                        return static_cast<int>(row[x] >> 24);
                    };
                    for (int y = 0; y < s->h; ++y)
                        for (int x = 0; x < s->w; ++x)
                            if (alphaAt(x, y) > 0) {
                                x0 = std::min(x0, x);
                                x1 = std::max(x1, x);
                                y0 = std::min(y0, y);
                                y1 = std::max(y1, y);
                            }
                    if (x1 >= x0) {
                        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
                        // The margin leaves room for the distances that fade out around the ink: a
                        // 20 by 34 box becomes 32 by 46.
                        bm.width = bw + 2 * kSpread;
                        bm.height = bh + 2 * kSpread;
                        bm.coverage.assign(static_cast<std::size_t>(bm.width) * bm.height, 0.f);
                        for (int y = 0; y < bh; ++y)
                            for (int x = 0; x < bw; ++x)
                                bm.coverage[static_cast<std::size_t>(y + kSpread) * bm.width + x + kSpread] =
                                    alphaAt(x0 + x, y0 + y) / 255.f;
                        g.drawn = true;
                        // With minx at -2 the surface begins 2 left of the pen, so ink in column 0
                        // gives 0 - 2 - 6 = -8.
                        g.left = static_cast<float>(x0 + std::min(0, minx) - kSpread);
                        // y0 counts down from the ascent line while top counts up from the
                        // baseline: ascent 45 and y0 10 give 35 + 6 = 41.
                        g.top = ascent_ - static_cast<float>(y0) + kSpread;
                        g.width = static_cast<float>(bm.width);
                        g.height = static_cast<float>(bm.height);
                    }
                    SDL_UnlockSurface(s);
                    SDL_FreeSurface(s);
                }
            } else if (c != kReplacement) {
                g.advance = -1.f;  // missing: glyph() substitutes
            }
            // Missing and blank glyphs are added too, or the offsets in ranges_ would point at the
            // wrong entries.
            glyphs_.push_back(g);
            bitmaps.push_back(std::move(bm));
        }
    }
    // One row of 95 for each left-hand character; 'A' before 'V' is at 33 * 95 + 54 = 3189.
    kern_.assign(95 * 95, 0);
    for (char32_t a = 0x20; a <= 0x7E; ++a)
        for (char32_t b = 0x20; b <= 0x7E; ++b)
            kern_[(a - 0x20) * 95 + (b - 0x20)] =
                static_cast<std::int8_t>(std::clamp(TTF_GetFontKerningSizeGlyphs32(font, a, b), -127, 127));
    {
        int minx, maxx, miny, maxy, adv;
        capHeight_ = TTF_GlyphMetrics32(font, U'H', &minx, &maxx, &miny, &maxy, &adv) == 0 ? static_cast<float>(maxy)
                                                                                          : ascent_ * 0.75f;
    }
    TTF_CloseFont(font);

    // Shelf-pack the glyphs on a page 1024 wide.
    pageWidth_ = 1024;
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (!glyphs_[i].drawn) continue;
        const GlyphBitmap& bm = bitmaps[i];
        // One blank pixel separates neighbours. A bitmap 30 wide still fits at x = 993, but at 994
        // it opens a new shelf below the tallest one so far.
        if (x + bm.width + 1 > pageWidth_) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        glyphs_[i].atlasX = x;
        glyphs_[i].atlasY = y;
        x += bm.width + 1;
        shelf = std::max(shelf, bm.height);
    }
    // The smallest power of two that holds the last shelf, so 300 rows give 512; it is 1 even when
    // nothing was drawn.
    pageHeight_ = 1;
    while (pageHeight_ < y + shelf) pageHeight_ *= 2;
    distances_.assign(static_cast<std::size_t>(pageWidth_) * pageHeight_, 0);

    // Distances: to the inside for pixels outside, to the outside for pixels inside, with the
    // partial coverage of edge pixels as a sub-pixel offset.
    std::vector<float> out, in;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (!glyphs_[i].drawn) continue;
        const GlyphBitmap& bm = bitmaps[i];
        const std::size_t n = bm.coverage.size();
        // A seed of 0 marks a target: out measures to the nearest inside pixel and in to the
        // nearest outside one.
        out.assign(n, kInf);
        in.assign(n, kInf);
        for (std::size_t k = 0; k < n; ++k) {
            const float a = bm.coverage[k];
            if (a >= 1.f) {
                out[k] = 0.f;
            } else if (a <= 0.f) {
                in[k] = 0.f;
            } else if (a >= 0.5f) {
                // Coverage 0.75 puts the outline 0.25 beyond the pixel's centre; the seed is
                // squared, 0.0625, because edt2d works in squares.
                out[k] = 0.f;
                in[k] = (a - 0.5f) * (a - 0.5f);
            } else {
                in[k] = 0.f;
                out[k] = (0.5f - a) * (0.5f - a);
            }
        }
        edt2d(out, bm.width, bm.height);
        edt2d(in, bm.width, bm.height);
        for (int yy = 0; yy < bm.height; ++yy)
            for (int xx = 0; xx < bm.width; ++xx) {
                const std::size_t k = static_cast<std::size_t>(yy) * bm.width + xx;
                const float d = std::sqrt(out[k]) - std::sqrt(in[k]);  // positive outside
                // Maps -6..6 pixels to 1..0: the outline gives 0.5, stored as 128, and anything 6
                // or more outside gives 0.
                const float v = std::clamp(0.5f - d / (2.f * kSpread), 0.f, 1.f);
                distances_[static_cast<std::size_t>(glyphs_[i].atlasY + yy) * pageWidth_ + glyphs_[i].atlasX + xx] =
                    static_cast<std::uint8_t>(std::lround(v * 255.f));
            }
    }
}

GlyphAtlas::~GlyphAtlas() = default;

// A code point outside the ranges gives the largest size_t, which then fails the bounds check in
// glyph().
std::size_t GlyphAtlas::indexOf(char32_t c) const {
    for (const Range& r : ranges_)
        if (c >= r.first && c <= r.last) return r.offset + (c - r.first);
    return std::numeric_limits<std::size_t>::max();
}

const Glyph& GlyphAtlas::glyph(char32_t c) const {
    std::size_t i = indexOf(c);
    if (i >= glyphs_.size() || glyphs_[i].advance < 0.f) i = indexOf(kReplacement);
    return glyphs_[i];
}

float GlyphAtlas::kerning(char32_t a, char32_t b) const {
    if (a < 0x20 || a > 0x7E || b < 0x20 || b > 0x7E) return 0.f;
    return kern_[(a - 0x20) * 95 + (b - 0x20)];
}

}  // namespace rb
