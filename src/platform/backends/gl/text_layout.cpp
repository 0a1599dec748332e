/*
 * Turns a UTF-8 string into glyph quads placed in a box. layout() decodes the text into codes_,
 * has breakLines() split it into lines_ for each size it tries, then walks the lines from the top
 * down, moving a pen along each baseline. Both vectors are scratch kept between calls: codes_ must
 * be filled before lines are broken, and lines_ holds only the last size tried. One layouter
 * therefore serves one layout at a time.
 */
#include "platform/backends/gl/text_layout.h"

#include <algorithm>
#include <cmath>

namespace rb {

void decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 0x2) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so C3 41 gives U+FFFD and then 'A'.
        // A good one, C3 A9, gives (3 << 6) | 0x29 = 0xE9.
        i += ok ? len : 1;
    }
}

float TextLayouter::advanceOf(std::size_t i, float scale) const {
    const char32_t c = codes_[i];
    float a = font_.glyph(c).advance;
    if (i > 0) a += font_.kerning(codes_[i - 1], c);
    return a * scale;
}

// Greedy breaking. With codes 10 wide, no kerning and a box of 50, "aaa bbb" overflows at the
// second b (60), goes back to the space and gives [0,3) and [4,7), each 30 wide.
void TextLayouter::breakLines(float scale, bool wrap, float maxWidth) {
    lines_.clear();
    std::size_t start = 0;
    float width = 0.f;
    std::size_t space = static_cast<std::size_t>(-1);
    // The first glyph of a line takes no kerning from the line before, just as layout() places it.
    auto widthOf = [&](std::size_t b, std::size_t e) {
        float w = 0.f;
        for (std::size_t k = b; k < e; ++k)
            w += k == b ? font_.glyph(codes_[k]).advance * scale : advanceOf(k, scale);
        return w;
    };
    auto push = [&](std::size_t b, std::size_t e) {
        while (e > b && codes_[e - 1] == U' ') --e;  // trailing spaces take no room
        lines_.push_back({b, e, widthOf(b, e)});
    };
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        const char32_t c = codes_[i];
        if (c == U'\n') {
            push(start, i);
            start = i + 1;
            width = 0.f;
            space = static_cast<std::size_t>(-1);
            continue;
        }
        const float adv = advanceOf(i, scale);
        // A space never causes a break, and i > start leaves at least one code on every wrapped
        // line, so a very narrow box still makes progress.
        if (wrap && c != U' ' && i > start && width + adv > maxWidth + 0.5f) {
            if (space != static_cast<std::size_t>(-1) && space >= start) {
                push(start, space);
                start = space + 1;
                while (start < i && codes_[start] == U' ') ++start;
                width = widthOf(start, i);
            }
            // One word longer than the box, alone on its line or carried to a new one: break
            // inside it.
            if (i > start && width + adv > maxWidth + 0.5f) {
                push(start, i);
                start = i;
                width = 0.f;
            }
            // The remembered space now lies before the new line's start.
            space = static_cast<std::size_t>(-1);
        }
        if (c == U' ') space = i;
        width += adv;
    }
    // Always adds a line, so empty text has one empty line and lines_.size() - 1 cannot wrap
    // around.
    push(start, codes_.size());
}

void TextLayouter::layout(std::string_view utf8, const TextStyle& style, const Rect& box, TextLayout& out) {
    out.glyphs.clear();
    decodeUtf8(utf8, codes_);
    const float base = static_cast<float>(GlyphAtlas::kBaseSize);
    auto lineHeight = [&](float px) { return font_.lineSkip() * px / base * style.lineSpacing; };
    // Overwrites lines_ with the breaks for px. The descent is negative, so subtracting it adds to
    // the height.
    auto fits = [&](float px) {
        breakLines(px / base, style.wrap, box.width);
        float widest = 0.f;
        for (const Line& l : lines_) widest = std::max(widest, l.width);
        const float h = static_cast<float>(lines_.size() - 1) * lineHeight(px) + (font_.ascent() - font_.descent()) * px / base;
        return widest <= box.width + 0.5f && h <= box.height + 0.5f;
    };

    float px = std::max(1.f, style.pixelSize);
    if (style.bestFit && !fits(px)) {
        // The largest size that fits, in whole steps of the minimum's granularity.
        float lo = std::min(style.minPixelSize, px), hi = px;
        if (fits(lo)) {
            // lo is always a size that fitted. From 10 to 40 the gap falls below 0.25 after seven
            // halvings. If even the minimum does not fit, it is used anyway and the text
            // overflows.
            for (int it = 0; it < 16 && hi - lo > 0.25f; ++it) {
                const float mid = 0.5f * (lo + hi);
                (fits(mid) ? lo : hi) = mid;
            }
        }
        px = lo;
    }
    const float scale = px / base;
    // The last size tried may not be the one chosen, so the lines are broken again.
    breakLines(scale, style.wrap, box.width);

    const float lh = lineHeight(px);
    const float ascent = font_.ascent() * scale, descent = font_.descent() * scale, cap = font_.capHeight() * scale;
    const auto n = static_cast<float>(lines_.size());
    const int a = static_cast<int>(style.alignment);
    const int row = a / 3, col = a % 3;  // 0 upper, 1 middle, 2 lower; 0 left, 1 centre, 2 right
    // The first line's baseline. Middle row, one line, box from 0 to 100, capitals 30 high: 50 +
    // 15 - 30 = 35, so they span 35 to 65.
    float baseline;
    if (row == 0)
        baseline = box.y + box.height - ascent;
    else if (row == 2)
        baseline = box.y - descent + (n - 1.f) * lh;
    else  // the capitals of the block centred: digits and labels sit in the middle of a button
        baseline = box.y + box.height * 0.5f + ((n - 1.f) * lh + cap) * 0.5f - cap;

    out.pixelSize = px;
    out.ascent = ascent;
    out.lines = static_cast<int>(lines_.size());
    out.caret = {box.x, baseline};
    for (const Line& l : lines_) {
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - l.width) * 0.5f : box.x + box.width - l.width;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            if (i > l.begin) x += font_.kerning(codes_[i - 1], codes_[i]) * scale;
            const Glyph& g = font_.glyph(codes_[i]);
            if (g.drawn) {
                const glm::vec2 mn{x + g.left * scale, baseline + (g.top - g.height) * scale};
                // Keeps a pointer to the atlas's glyph, so the atlas must outlive the layout.
                out.glyphs.push_back({&g, mn, mn + glm::vec2(g.width, g.height) * scale});
            }
            x += g.advance * scale;
        }
        // Ends on the last line; trailing spaces were trimmed and do not move it.
        out.caret = {x, baseline};
        baseline -= lh;
    }
}

}  // namespace rb
