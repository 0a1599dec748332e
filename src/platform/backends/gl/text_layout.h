#pragma once
// Places the glyphs of a UI text in its box: lines broken at spaces to the box's width, the size
// shrunk to fit when best fit is on, the block aligned by the text's anchor. In screen pixels,
// y up. No GL: the drawing takes the quads from here.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backends/gl/glyph_atlas.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace rb {

struct TextStyle {
    float pixelSize = 40.f;     // the text's font size on screen
    float minPixelSize = 10.f;  // best fit goes no smaller
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    float lineSpacing = 1.f;
};

struct PlacedGlyph {
    const Glyph* glyph;
    glm::vec2 min, max;  // the quad of its distance field
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float pixelSize = 0.f;  // after best fit
    glm::vec2 caret{0.f};   // the pen after the last glyph, on its baseline
    float ascent = 0.f;     // at pixelSize
    int lines = 0;
};

class TextLayouter {
public:
    explicit TextLayouter(const GlyphAtlas& font) : font_(font) {}
    // Reuses `out`'s storage, so a steady UI lays out without allocating.
    void layout(std::string_view utf8, const TextStyle& style, const Rect& box, TextLayout& out);

private:
    struct Line {
        std::size_t begin, end;  // code points [begin, end)
        float width;
    };
    void breakLines(float scale, bool wrap, float maxWidth);
    float advanceOf(std::size_t i, float scale) const;

    const GlyphAtlas& font_;
    std::vector<char32_t> codes_;
    std::vector<Line> lines_;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
void decodeUtf8(std::string_view s, std::vector<char32_t>& out);

}  // namespace rb
