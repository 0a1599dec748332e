// Line breaking of UI texts against the real font: what wraps stays inside its box, and a word
// wider than the box is broken between letters wherever it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/layout_check.h"
#include "platform/backends/gl/text_layout.h"

namespace rb::test {
namespace {

TEST(TextLayout, WrappedTextStaysInsideItsBoxWithEveryLetterDrawn) {
    const char* texts[] = {
        "i WWWWWWWW",  // a long word after a short one: carried to a new line, still too wide
        "a b c WWWWWWWWWWWWWWWWWWWW x",
        "WWWWWWWWWWWWWWWW",
        "Drive 3 km, make 10 near misses and keep above 80 km/h",
    };
    TextLayouter layouter(font());
    TextLayout out;
    TextStyle style;
    style.pixelSize = 48.f;
    style.alignment = TextAnchor::UpperLeft;
    for (float width : {120.f, 200.f, 333.f}) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " in " + std::to_string(width) + " px");
            const Rect box{0.f, 0.f, width, 2000.f};
            layouter.layout(text, style, box, out);
            const std::string s(text);
            EXPECT_EQ(out.glyphs.size(), static_cast<std::size_t>(s.size() - std::count(s.begin(), s.end(), ' ')));
            const float pad = GlyphAtlas::kSpread * out.pixelSize / GlyphAtlas::kBaseSize;
            for (const PlacedGlyph& g : out.glyphs) EXPECT_LE(g.max.x - pad, box.x + box.width + 0.5f);
        }
    }
    for (const char* blank : {"", "   "}) {
        layouter.layout(blank, style, Rect{0.f, 0.f, 100.f, 100.f}, out);
        EXPECT_TRUE(out.glyphs.empty());
        EXPECT_EQ(out.lines, 1);
    }
}

}  // namespace
}  // namespace rb::test
