// The UI pass: every element the event system hit-tests, in the same order and the same
// rectangles, drawn from one vertex stream with a new draw only where the clipping changes.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/backends/gl/gl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shine.h"
#include "platform/ui/text.h"

namespace rb {
namespace {

// Written to params.x of each vertex; the UI fragment shader tells them apart at 0.5 and 1.5.
constexpr float kSpriteMode = 0.f, kGlyphMode = 1.f, kShineMode = 2.f;

// Averages blocks of two by two pixels. An odd last row or column is dropped, so a width of 5
// becomes 2, while a side of 1 stays 1 and the clamped reads take its only pixel twice.
PixelImage halve(const PixelImage& src) {
    PixelImage out(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += src.at(std::min(2 * x + dx, src.width - 1), std::min(2 * y + dy, src.height - 1))[c];
                // Adding 2 rounds to the nearest value: a sum of 10 gives 3, a sum of 9 gives 2.
                out.at(x, y)[c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace

// Takes pixels of the full-size page. atlasSize keeps that size even when a halved page is on the
// GPU, so sprite coordinates hold at any texture limit.
glm::vec2 GlRenderBackend::Impl::spriteUv(int x, int y) const { return glm::vec2(x, y) / atlasSize; }

// Makes the last command carry this clip. It must run before the first triangle of a frame,
// because uiTri adds to the last command without checking that there is one.
void GlRenderBackend::Impl::uiClip(const Rect& clip) {
    const float k = pixelScale;
    // The edges are rounded rather than the size, so neighbours meet without a gap: x 10.4 with
    // width 10.2 covers 10 to 21, and a rectangle starting at 20.6 also starts at 21.
    int c[4] = {static_cast<int>(std::lround(clip.x * k)), static_cast<int>(std::lround(clip.y * k)),
                static_cast<int>(std::lround((clip.x + clip.width) * k)), static_cast<int>(std::lround((clip.y + clip.height) * k))};
    // An inverted clip becomes an empty one, which drawUi skips.
    c[2] = std::max(c[2], c[0]);
    c[3] = std::max(c[3], c[1]);
    if (!uiCommands.empty() && std::equal(c, c + 4, uiCommands.back().clip)) return;
    // A command without vertices takes over the new clip, so elements that drew nothing leave no
    // empty commands behind.
    if (!uiCommands.empty() && uiCommands.back().count == 0) {
        std::copy(c, c + 4, uiCommands.back().clip);
        return;
    }
    gl::UiCommand cmd;
    cmd.first = static_cast<std::uint32_t>(uiVerts.size());
    std::copy(c, c + 4, cmd.clip);
    uiCommands.push_back(cmd);
}

// a and b are opposite corners, with uva belonging to a and uvb to b. uiTri reads its parameters
// from uiParams, so they are swapped in for the two triangles and put back afterwards.
void GlRenderBackend::Impl::uiQuad(glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, const glm::vec4& color,
                                   const glm::vec4& params) {
    const glm::vec2 p[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    const glm::vec2 uv[4] = {uva, {uvb.x, uva.y}, uvb, {uva.x, uvb.y}};
    const glm::vec2 t0[3] = {p[0], p[1], p[2]}, u0[3] = {uv[0], uv[1], uv[2]};
    const glm::vec2 t1[3] = {p[0], p[2], p[3]}, u1[3] = {uv[0], uv[2], uv[3]};
    const glm::vec4 saved = uiParams;
    uiParams = params;
    uiTri(t0, u0, color);
    uiTri(t1, u1, color);
    uiParams = saved;
}

// Appends three vertices in drawable pixels with y upwards. The colour is clamped before it is
// packed into bytes, so values above 1 cannot wrap round; 0.5 becomes 128.
void GlRenderBackend::Impl::uiTri(const glm::vec2 p[3], const glm::vec2 uv[3], const glm::vec4& color) {
    gl::UiVertex v;
    for (int c = 0; c < 4; ++c) v.color[c] = static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.f, 1.f) * 255.f));
    for (int i = 0; i < 3; ++i) {
        v.pos = p[i];
        v.uv = uv[i];
        v.params = uiParams;
        if (uiParams.x == kShineMode && !shineRect.empty()) {
            // The sweep runs diagonally across the element.
            const glm::vec2 q = (p[i] - shineRect.min()) / shineRect.size();
            // This runs from 0 at the lower left corner to 1 at the upper right; the upper left
            // corner gets 0.5 / 1.5, about 0.33. The shader compares it with the band's centre in
            // params.z.
            v.params.y = (q.x + q.y * 0.5f) / 1.5f;
        }
        uiVerts.push_back(v);
    }
    // Vertices are only ever appended, so each command's range stays contiguous from its first
    // vertex.
    uiCommands.back().count += 3;
}

// Draws an image in one of four ways: a flat quad, a radial sector, a single stretched sprite or
// nine slices. The mode comes from uiParams, which lets the shine sweep reuse this path. uiClip
// must have been called before.
void GlRenderBackend::Impl::uiImage(const gl::ImageDraw& img, const UiElement& e, const glm::vec4& color) {
    const Rect sr = e.frame.screenRect();
    const Rect r{sr.x * pixelScale, sr.y * pixelScale, sr.width * pixelScale, sr.height * pixelScale};
    if (r.empty() || color.a <= 0.f) return;
    const SpriteFrame* f = img.sprite.empty() ? nullptr : atlas->find(img.sprite);
    const bool radial = img.filled && img.method == FillMethod::Radial360;
    if (img.filled && img.amount <= 0.f) return;
    // A bar fill is the whole image cut off at its share of the box.
    glm::vec2 cut = r.max();
    // Fills grow from the left or from the bottom: a box at x 100 with width 200 and amount 0.25
    // is cut at 150.
    if (img.filled && img.method == FillMethod::Horizontal) cut.x = r.x + r.width * img.amount;
    if (img.filled && img.method == FillMethod::Vertical) cut.y = r.y + r.height * img.amount;
    if (!f && !radial) {
        // A plain quad: the atlas's white corner.
        const glm::vec2 w = spriteUv(SpriteAtlas::kWhiteX + 8, SpriteAtlas::kWhiteY + 8);
        // All four corners use the same texture point, so the quad is one flat colour.
        uiQuad(r.min(), cut, w, w, color, uiParams);
        return;
    }
    // Sprite coordinates: u across, v from the sprite's top row down.
    const glm::vec2 uvMin = f ? spriteUv(f->x, f->y + f->height) : spriteUv(8, 8);
    const glm::vec2 uvMax = f ? spriteUv(f->x + f->width, f->y) : spriteUv(8, 8);
    // Maps (0, 0) to the sprite's lower left and (1, 1) to its upper right. Atlas rows run
    // downwards, so v falls as t.y rises.
    auto uvAt = [&](glm::vec2 t) { return uvMin + (uvMax - uvMin) * t; };

    if (radial) {
        // Clockwise from the top, through the box's corners (at 45 degree steps of the box
        // squashed to a square), so the sector is exact at any fill.
        const float end = img.amount * 360.f;
        const glm::vec2 centre = r.center(), half = r.size() * 0.5f;
        // Scales the direction until its larger component is 1, which puts it on the border of a
        // square reaching from -1 to 1: 45 degrees gives (1, 1), 90 gives (1, 0) and 30 gives
        // about (0.58, 1).
        auto edge = [&](float deg) {
            const float a = glm::radians(deg);
            glm::vec2 d{std::sin(a), std::cos(a)};
            d /= std::max(std::abs(d.x), std::abs(d.y));
            return d;
        };
        float prev = 0.f;
        glm::vec2 pd = edge(0.f);
        const glm::vec2 cuv = uvAt({0.5f, 0.5f});
        // Stopping at every corner keeps each triangle's outer edge on a single side of the box.
        // An amount of 0.4 ends at 144 degrees and takes three triangles: 0 to 45, 45 to 135 and
        // 135 to 144.
        for (float stop : {45.f, 135.f, 225.f, 315.f, 360.f}) {
            const float a = std::min(stop, end);
            if (a <= prev) continue;
            const glm::vec2 nd = edge(a);
            const glm::vec2 p[3] = {centre, centre + pd * half, centre + nd * half};
            const glm::vec2 uv[3] = {cuv, uvAt(pd * 0.5f + 0.5f), uvAt(nd * 0.5f + 0.5f)};
            uiTri(p, uv, color);
            prev = a;
            pd = nd;
            if (a >= end) break;
        }
        return;
    }
    // One slice of the sprite, cut at the fill with its texture cut to match.
    auto slice = [&](glm::vec2 a, glm::vec2 b, glm::vec2 ta, glm::vec2 tb) {
        // Slices wholly beyond the fill are dropped, while one that straddles it is shortened.
        if (a.x >= cut.x || a.y >= cut.y) return;
        const glm::vec2 c = glm::min(b, cut);
        // The texture is cut by the same share as the box: a slice 100 wide that is cut at 25
        // shows the first quarter of its texture. The slice must have some width and height, or
        // this divides by zero.
        const glm::vec2 tc = ta + (tb - ta) * (c - a) / (b - a);
        uiQuad(a, c, uvAt(ta), uvAt(tc), color, uiParams);
    };
    const glm::vec4 b = f->border;
    // The border holds left, bottom, right and top in sprite pixels. Without one, the whole sprite
    // is stretched over the box.
    if (b.x + b.y + b.z + b.w <= 0.f) {
        slice(r.min(), r.max(), {0.f, 0.f}, {1.f, 1.f});
        return;
    }
    // Nine slices: the corners keep their size (in canvas units, one a sprite pixel) unless the
    // box is too small for them, then they shrink together.
    const glm::vec2 unit = e.frame.scale * pixelScale;
    float l = b.x * unit.x, bo = b.y * unit.y, rt = b.z * unit.x, tp = b.w * unit.y;
    // Two borders of 20 in a box 30 wide are scaled by 0.75 to 15 each, leaving no middle.
    if (l + rt > r.width) {
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (bo + tp > r.height) {
        const float k = r.height / (bo + tp);
        bo *= k;
        tp *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + bo, r.y + r.height - tp, r.y + r.height};
    // The texture cuts follow the sprite alone, so shrunken corners still show their whole art. A
    // border of 16 on a sprite 64 wide cuts at 0.25 and 0.75.
    const float us[4] = {0.f, b.x / f->width, 1.f - b.z / f->width, 1.f};
    const float vs[4] = {0.f, b.y / f->height, 1.f - b.w / f->height, 1.f};
    // The stretched middle samples half a texel inside its slice, so the border's colour does
    // not smear across it.
    const float hu = 0.5f / f->width, hv = 0.5f / f->height;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips slices without area, such as a missing border or a middle squeezed to nothing,
            // which slice could not divide by.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const float u0 = i == 1 ? us[1] + hu : us[i], u1 = i == 1 ? us[2] - hu : us[i + 1];
            const float v0 = j == 1 ? vs[1] + hv : vs[j], v1 = j == 1 ? vs[2] - hv : vs[j + 1];
            slice({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {u0, v0}, {u1, v1});
        }
}

// Lays the text out into the shared textLayout, then draws outline, glyphs and caret in that
// order. The next call overwrites the layout, so it has to be used at once. Empty text is still
// laid out when a caret is due, because the layout gives its position.
void GlRenderBackend::Impl::uiText(const Text& t, const UiElement& e, bool caret) {
    const glm::vec4 color = t.drawColor();
    if (color.a <= 0.f || (t.text.empty() && !caret)) return;
    const Rect sr = e.frame.screenRect();
    const Rect box{sr.x * pixelScale, sr.y * pixelScale, sr.width * pixelScale, sr.height * pixelScale};
    // Text sizes follow the vertical scale only: font size 24 at scale 1.5 and pixelScale 2 asks
    // for 72 pixels.
    const float unit = e.frame.scale.y * pixelScale;
    TextStyle style;
    style.pixelSize = static_cast<float>(t.fontSize) * unit;
    style.minPixelSize = static_cast<float>(t.minSize) * unit;
    style.alignment = t.alignment;
    style.wrap = t.wrap;
    style.bestFit = t.bestFit;
    style.lineSpacing = t.lineSpacing;
    layouter->layout(t.text, style, box, textLayout);
    // The outline below divides by this size.
    if (textLayout.pixelSize <= 0.f) return;
    const glm::vec2 page{static_cast<float>(font->pageWidth()), static_cast<float>(font->pageHeight())};
    auto glyphs = [&](const glm::vec4& col, float edge) {
        for (const PlacedGlyph& g : textLayout.glyphs) {
            // Glyph rows run downwards in the atlas, so the quad's lower corner takes the row at
            // atlasY plus the height.
            const glm::vec2 uvTop{g.glyph->atlasX, g.glyph->atlasY};
            const glm::vec2 uva = glm::vec2(uvTop.x, uvTop.y + g.glyph->height) / page;
            const glm::vec2 uvb = glm::vec2(uvTop.x + g.glyph->width, uvTop.y) / page;
            uiQuad(g.min, g.max, uva, uvb, col, {kGlyphMode, edge, 0.f, 0.f});
        }
    };
    // The width goes from canvas units to drawable pixels and then to pixels at the atlas's base
    // size, the scale at which the distances are stored.
    if (t.outlineWidth > 0.f) {
        // The outline is the same glyphs drawn fatter underneath, in distance-field units.
        const float basePx = t.outlineWidth * unit * static_cast<float>(GlyphAtlas::kBaseSize) / textLayout.pixelSize;
        glm::vec4 oc = t.outlineColor;
        // The outline fades together with its text.
        oc.a *= color.a;
        // The limit of 0.45 keeps the shader's threshold at 0.05 or more. At zero, the whole quad
        // around each glyph would begin to fill.
        glyphs(oc, std::min(0.45f, basePx / (2.f * GlyphAtlas::kSpread)));
    }
    glyphs(color, 0.f);
    // The caret shows for the first half of each 1.06 period, at the same moment in every focused
    // field.
    if (caret && std::fmod(Time::unscaledTime(), 1.06f) < 0.53f) {
        const glm::vec2 w = spriteUv(8, 8);
        // 7% of the text size but at least two pixels: text of 20 pixels gets 2, text of 60 gets
        // 4.2.
        const float cw = std::max(2.f, textLayout.pixelSize * 0.07f);
        const glm::vec2 c = textLayout.caret + glm::vec2(cw * 0.5f, 0.f);
        uiQuad({c.x, c.y - textLayout.ascent * 0.2f}, {c.x + cw, c.y + textLayout.ascent}, w, w, color,
               {kSpriteMode, 0.f, 0.f, 0.f});
    }
}

// Builds the whole UI on the CPU first, then uploads it once and issues one draw per clip command.
// There is no depth test, so the order of the vertices alone decides what covers what.
void GlRenderBackend::Impl::drawUi(const Engine& engine, int width, int height) {
    // The sprite page, smaller by the texture quality setting.
    const int mipLimit = RenderSettings::globalTextureMipmapLimit();
    if (atlasDirty || mipLimit != atlasMipLimit) {
        PixelImage page = atlas->page();
        // Halving stops once a side is 16 or less. A limit of 2 turns a page of 1024 by 1024 into
        // 256 by 256.
        for (int i = 0; i < mipLimit && page.width > 16 && page.height > 16; ++i) page = halve(page);
        glBindTexture(GL_TEXTURE_2D, spriteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Takes the size of the full page, not of the halved one, because sprite frames are given
        // in its pixels.
        atlasSize = {static_cast<float>(atlas->page().width), static_cast<float>(atlas->page().height)};
        atlasDirty = false;
        atlasMipLimit = mipLimit;
    }

    collectUiElements(engine, uiElements);
    if (uiElements.empty()) return;
    // The ratio of the widths serves both axes: 2560 drawable pixels over 1280 screen pixels gives
    // 2.
    pixelScale = static_cast<float>(width) / static_cast<float>(Screen::width());
    uiVerts.clear();
    uiCommands.clear();
    uiParams = {kSpriteMode, 0.f, 0.f, 0.f};
    caretTexts.clear();
    // The focused fields' texts are gathered before drawing, since a text may sit on another
    // element than its field and come up first.
    for (const UiElement& e : uiElements)
        if (const InputField* f = e.object->getComponent<InputField>(); f && f->isFocused())
            if (const Text* t = f->textComponent.get()) caretTexts.push_back(t);
    // The gamepad's selection and the frame it wears, when the atlas has that sprite.
    const EventSystem* events = EventSystem::current();
    const GameObject* padSelected = events ? events->padSelection() : nullptr;
    // Needs a selection, a sprite name and a match in the atlas; otherwise no frame is ever due.
    const bool padFramed = padSelected && !events->padFrameSprite.empty() && atlas->find(events->padFrameSprite);

    // The frame goes over the selection and everything on it, under whatever is drawn later.
    std::optional<UiElement> frameDue;
    // Draws the waiting frame once; the reset turns further calls into no-ops until another frame
    // is due.
    auto drawFrame = [&] {
        if (!frameDue) return;
        // Just outside the element, so its own colours stay as they are.
        constexpr float kFrameMargin = 8.f;  // local units on every side
        UiElement around = *frameDue;
        const Rect& l = frameDue->frame.local;
        around.frame.local = {l.x - kFrameMargin, l.y - kFrameMargin, l.width + 2.f * kFrameMargin, l.height + 2.f * kFrameMargin};
        // A mask cuts the frame only where it cuts the element (a list entry half scrolled
        // away), not where it merely ends at the element's edge.
        const Rect inner = frameDue->frame.screenRect(), outer = around.frame.screenRect();
        glm::vec2 lo = around.clip.min(), hi = around.clip.max();
        constexpr float kEdge = 0.5f;  // pixels
        for (int axis = 0; axis < 2; ++axis) {
            // With an element from 100 to 300, a clip from 100 to 600 and a frame from 92 to 308,
            // the lower clip edge moves out to 92 and the upper one stays. Had the clip begun at
            // 150, it would stay there and cut the frame as well.
            if (inner.min()[axis] >= lo[axis] - kEdge) lo[axis] = std::min(lo[axis], outer.min()[axis]);
            if (inner.max()[axis] <= hi[axis] + kEdge) hi[axis] = std::max(hi[axis], outer.max()[axis]);
        }
        around.clip = Rect::fromMinMax(lo, hi);
        uiClip(around.clip);
        const auto* sel = padSelected->getComponent<Selectable>();
        // A selection without a Selectable gets the sprite in its own colours.
        uiImage({events->padFrameSprite}, around, sel ? sel->selectedColor : glm::vec4(1.f));
        frameDue.reset();
    };
    for (const UiElement& e : uiElements) {
        // The first element outside the selection's subtree brings the frame out. This must come
        // before uiClip below, because drawFrame sets a clip of its own.
        if (frameDue && !e.object->transform().isChildOf(padSelected->transform())) drawFrame();
        if (e.visibleRect().empty() && e.clip.empty()) continue;
        uiClip(e.clip);
        const Image* firstImage = nullptr;
        // Images and texts are drawn in component order, so a later one covers an earlier one on
        // the same object.
        for (const auto& c : e.object->components()) {
            if (!c->enabled() || c->destroyRequested()) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get())) {
                if (!firstImage) firstImage = img;
                uiImage({img->sprite, img->filled, img->fillMethod, img->fillAmount()}, e, img->drawColor());
            } else if (const auto* t = dynamic_cast<const Text*>(c.get())) {
                uiText(*t, e, std::find(caretTexts.begin(), caretTexts.end(), t) != caretTexts.end());
            }
        }
        if (const Shine* s = e.object->getComponent<Shine>(); s && s->shining()) {
            // The sweep shows through the element's own sprite.
            const Rect sr = e.frame.screenRect();
            // uiTri measures the sweep against this rectangle. It is emptied again after the
            // sweep.
            shineRect = {sr.x * pixelScale, sr.y * pixelScale, sr.width * pixelScale, sr.height * pixelScale};
            const glm::vec4 saved = uiParams;
            // The band's centre runs from -0.2 at phase 0 to 1.2 at phase 1. As the band reaches
            // 0.12 to each side, it starts and ends fully outside the element.
            uiParams = {kShineMode, 0.f, -0.2f + 1.4f * s->phase(), 0.f};
            uiImage({firstImage ? std::string_view(firstImage->sprite) : std::string_view()}, e, {1.f, 1.f, 1.f, 0.6f});
            uiParams = saved;
            shineRect = {};
        }
        // The frame is only noted here, so that the selection's children are drawn before it.
        if (padFramed && e.object == padSelected) frameDue = e;
    }
    // Catches a selection whose subtree ends the list, where no later element would bring the
    // frame out.
    drawFrame();
    if (uiVerts.empty()) return;

    const gl::Program& p = programs.get(gl::ShaderKind::UI, 0);
    glUseProgram(p.id);
    // Vertices are in drawable pixels, so the shader must divide by the drawable size, not the
    // screen size.
    glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
    // The units match those get stored in the samplers: glyphs on 1, sprites on 0. Unit 0 is left
    // active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glBindVertexArray(uiVao);
    uiBuffer.upload(GL_ARRAY_BUFFER, uiVerts.data(), uiVerts.size() * sizeof(gl::UiVertex));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an opaque pixel
    // leaves 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    for (const gl::UiCommand& c : uiCommands) {
        // Leaves out draws that would show nothing. Clip corners count upwards from the bottom, as
        // glScissor expects, but it takes a size rather than a second corner.
        if (c.count == 0 || c.clip[2] <= c.clip[0] || c.clip[3] <= c.clip[1]) continue;
        glScissor(c.clip[0], c.clip[1], c.clip[2] - c.clip[0], c.clip[3] - c.clip[1]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
        ++current.drawCalls;
        current.triangles += c.count / 3;
    }
    // A scissor left on would also limit later clears and draws to the last clip.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace rb
