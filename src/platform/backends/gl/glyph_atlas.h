#pragma once
// The game's font as a signed-distance atlas: every glyph is rasterised once by SDL2_ttf at a
// base size and stored as distances to its outline, so one small texture draws crisp text at any
// size (and outlines come for free). Metrics are in base-size pixels, y up from the baseline.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


namespace rb {

struct Glyph {
    float advance = 0.f;
    // The quad around the glyph's distance field, from the pen on the baseline.
    float left = 0.f, top = 0.f, width = 0.f, height = 0.f;
    // On the atlas page, in pixels from its top-left corner.
    int atlasX = 0, atlasY = 0;
    bool drawn = false;  // false for spaces: advance only
};

class GlyphAtlas {
public:
    static constexpr int kBaseSize = 48;
    static constexpr int kSpread = 6;  // pixels of distance stored on each side of an edge

    // Throws std::runtime_error naming the file when the font cannot be opened.
    explicit GlyphAtlas(const std::string& fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The first of the usual installed places that has DejaVu Sans Bold; empty when none does.
    static std::string defaultFontPath();

    // The glyph of a code point; the replacement glyph '?' for one the font lacks.
    const Glyph& glyph(char32_t c) const;
    float kerning(char32_t a, char32_t b) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative, below the baseline
    float lineSkip() const { return lineSkip_; }
    float capHeight() const { return capHeight_; }
    // One byte a pixel, rows from the top: 128 on the outline, more inside, less outside.
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    const std::vector<std::uint8_t>& distances() const { return distances_; }

private:
    struct Range {
        char32_t first, last;
        std::size_t offset;
    };
    std::size_t indexOf(char32_t c) const;

    std::vector<Range> ranges_;
    std::vector<Glyph> glyphs_;
    std::vector<std::int8_t> kern_;  // ASCII pairs
    float ascent_ = 0, descent_ = 0, lineSkip_ = 0, capHeight_ = 0;
    int pageWidth_ = 0, pageHeight_ = 0;
    std::vector<std::uint8_t> distances_;
};

}  // namespace rb
