// Every UI sprite the scenes use, by name, painted in code. Shapes are white (with a little
// shading) so that an image's colour tints them; the coin, the gem, the finish banner and the
// icon carry their own colours.
#include <cmath>
#include <numbers>
#include <vector>

#include "art/art_tables.h"
#include "art/painter.h"

namespace rb::art::detail {
namespace {

using glm::vec2;
using glm::vec4;

const vec4 kWhite{1.f, 1.f, 1.f, 1.f};
// Faces blend from this grey at the low end to kWhite at the high end. In these sprites y grows
// upward, so the light seems to fall from above.
const vec4 kShade{0.84f, 0.86f, 0.9f, 1.f};
const vec4 kRim{0.55f, 0.58f, 0.64f, 1.f};

// Callers do this last, since p.take() hands over what has been painted. The border is in pixels
// and stays zero unless the caller gives one.
SpriteSource sprite(std::string_view name, Painter& p, vec4 border = vec4(0.f)) {
    return {std::string(name), p.take(), border};
}

// A raised rounded box: a darker rim, a face lit from above.
void raisedBox(Painter& p, float radius, float rim) {
    // Taking 1 px off the half-size leaves a margin of one pixel around the rim.
    const vec2 c{p.width() * 0.5f, p.height() * 0.5f}, h = c - 1.f;
    p.fill([=](vec2 q) { return roundRect(q, c, h, radius); }, kRim);
    // Lowering q moves the shape up, here by half the rim. For button (128 px, radius 30, rim 5)
    // the face has a half-size of 58 around y = 66.5, so 7.5 px of rim show below it and 2.5
    // above. The corner radius shrinks with the face to follow the rim's curve, so radius has to
    // be larger than rim.
    p.fill([=](vec2 q) { return roundRect(q + vec2(0.f, -rim * 0.5f), c, h - rim, radius - rim); },
           vertical(kShade, kWhite, 0.f, static_cast<float>(p.height())));
}

SpriteSource panel(std::string_view n) {
    Painter p(128, 128);
    p.fill([](vec2 q) { return roundRect(q, {64, 64}, {63, 63}, 26); }, kWhite);
    // The corners curve until 1 + 26 = 27 px from the edge, so a border of 30 holds them whole. A
    // larger radius needs a larger border.
    return sprite(n, p, vec4(30.f));
}

SpriteSource button(std::string_view n) {
    Painter p(128, 128);
    raisedBox(p, 30.f, 5.f);
    return sprite(n, p, vec4(36.f));
}

SpriteSource buttonRound(std::string_view n) {
    Painter p(128, 128);
    p.fill([](vec2 q) { return circle(q, {64, 64}, 63); }, kRim);
    // Centred 2 px higher and 6 px smaller than the rim, which leaves 8 px of rim below and 4
    // above.
    p.fill([](vec2 q) { return circle(q, {64, 66}, 57); }, vertical(kShade, kWhite, 0.f, 128.f));
    return sprite(n, p);
}

// The vertical half-size equals the corner radius, which makes the ends half circles: h = 32 gives
// r = 15.5 and half a pixel of margin. The border of h / 2 spans a whole end, so at 64 x 32 just
// the middle 32 columns lie between the left and right borders.
SpriteSource pill(std::string_view n, int w, int h) {
    Painter p(w, h);
    const float r = h * 0.5f - 0.5f;
    p.fill([=](vec2 q) { return roundRect(q, {w * 0.5f, h * 0.5f}, {w * 0.5f - 0.5f, r}, r); }, kWhite);
    return sprite(n, p, vec4(h * 0.5f));
}

SpriteSource heart(std::string_view n) {
    Painter p(128, 128);
    std::vector<vec2> pts;
    for (int i = 0; i < 96; ++i) {
        // Steps once round the well-known heart curve. x spans -16 to 16 and y reaches down to -17
        // at t = pi, so the scale of 3.7 puts the sides at 4.8 and 123.2 and the tip at 7.1,
        // inside the image.
        const float t = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 96.f;
        // The exponent is a whole number, so pow keeps the sign of a negative sine; a fractional
        // one would give NaN for half the curve.
        const float x = 16.f * std::pow(std::sin(t), 3.f);
        const float y = 13.f * std::cos(t) - 5.f * std::cos(2 * t) - 2.f * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({64.f + x * 3.7f, 70.f + y * 3.7f});
    }
    p.fill([&](vec2 q) { return polygon(q, pts); }, vertical(kShade, kWhite, 10.f, 120.f));
    p.fill([](vec2 q) { return circle(q, {40, 88}, 9); }, vec4(1.f, 1.f, 1.f, 0.55f));
    return sprite(n, p);
}

SpriteSource ring(std::string_view n) {
    Painter p(128, 128);
    // Shapes are distances, below zero inside. Subtracting the smaller circle leaves a band 63 -
    // 47 = 16 px wide.
    p.fill([](vec2 q) { return subtract(circle(q, {64, 64}, 63), circle(q, {64, 64}, 47)); }, kWhite);
    return sprite(n, p);
}

SpriteSource flash(std::string_view n) {
    // Clear in the middle, strong at the edges: a hit reads without hiding the road.
    Painter p(256, 144);
    // A constant -1 counts as inside everywhere, so the whole image is filled and the colour
    // function alone draws the effect.
    p.fill([](vec2) { return -1.f; }, [](vec2 q) {
        const vec2 d = (q - vec2(128.f, 72.f)) / vec2(128.f, 72.f);
        // Dividing by the half-size makes r equal 1 at the middle of each side and 1.41 in the
        // corners. Alpha is 0 up to r = 0.45, about 0.73 at the middle of a side and full from r =
        // 1.2.
        const float r = glm::length(d);
        return vec4(1.f, 1.f, 1.f, std::clamp((r - 0.45f) / 0.75f, 0.f, 1.f));
    });
    return sprite(n, p);
}

SpriteSource finishBanner(std::string_view n) {
    Painter p(512, 128);
    p.fill([](vec2 q) { return roundRect(q, {256, 64}, {255, 63}, 20); },
           vertical({0.05f, 0.08f, 0.2f, 0.92f}, {0.12f, 0.2f, 0.45f, 0.92f}, 0.f, 128.f));
    // Chequered ends.
    for (float x0 : {14.f, 402.f})
        p.fill([=](vec2 q) { return roundRect(q, {x0 + 48.f, 64.f}, {48.f, 50.f}, 6.f); }, [](vec2 q) {
            // The squares follow the image's 16 px grid, not the box, so the left box, which
            // starts at x = 14, opens with a column 2 px wide. The boxes mirror each other: 14 to
            // 110 and 402 to 498.
            const int cx = static_cast<int>(q.x / 16.f), cy = static_cast<int>(q.y / 16.f);
            return (cx + cy) % 2 ? vec4(0.05f, 0.05f, 0.05f, 1.f) : kWhite;
        });
    return sprite(n, p);
}

SpriteSource pause(std::string_view n) {
    Painter p(128, 128);
    for (float x : {44.f, 84.f}) p.fill([=](vec2 q) { return roundRect(q, {x, 64}, {12, 40}, 5); }, kWhite);
    return sprite(n, p);
}

SpriteSource nitro(std::string_view n) {
    // A flame: a round foot and a pointed tip, with a hotter core.
    Painter p(128, 128);
    // s scales the flame around its foot, except that the triangle's base stays at y = 56. At s =
    // 1 the base corners are 36.9 px from the circle's centre, inside its radius of 38, so the
    // outline has no step there.
    auto flame = [](vec2 q, float s) {
        const vec2 c{64.f, 48.f};
        const vec2 tip{64.f, 48.f + 70.f * s};
        const vec2 tri[3] = {tip, {64.f - 36.f * s, 56.f}, {64.f + 36.f * s, 56.f}};
        return unite(circle(q, c, 38.f * s), polygon(q, tri));
    };
    p.fill([&](vec2 q) { return flame(q, 1.f); }, kWhite);
    // Raising q by 10 moves the core down by 10: its tip is at 48 + 38.5 - 10 = 76.5, well under
    // the outer tip at 118.
    p.fill([&](vec2 q) { return flame(q + vec2(0.f, 10.f), 0.55f); }, vec4(0.75f, 0.8f, 0.9f, 1.f));
    return sprite(n, p);
}

SpriteSource coin(std::string_view n) {
    Painter p(128, 128);
    const vec4 gold{1.f, 0.78f, 0.12f, 1.f}, dark{0.8f, 0.52f, 0.05f, 1.f}, light{1.f, 0.93f, 0.5f, 1.f};
    p.fill([](vec2 q) { return circle(q, {64, 64}, 62); }, dark);
    // Raised 3 px within the dark disc, so the edge is 9 px thick at the bottom and 3 at the top.
    p.fill([](vec2 q) { return circle(q, {64, 67}, 56); }, vertical(gold, light, 10.f, 120.f));
    p.fill([](vec2 q) { return subtract(circle(q, {64, 66}, 42), circle(q, {64, 66}, 36)); }, dark);
    // Points run in order around the outline, outer and inner by turns. They stay within 36 px of
    // (64, 66), clear of the engraved ring.
    const vec2 star[] = {{64, 96}, {72, 75}, {94, 75}, {76, 62}, {83, 40}, {64, 53}, {45, 40}, {52, 62}, {34, 75}, {56, 75}};
    p.fill([&](vec2 q) { return polygon(q, star); }, dark);
    return sprite(n, p);
}

SpriteSource gem(std::string_view n) {
    Painter p(128, 128);
    const vec2 outline[] = {{20, 84}, {42, 108}, {86, 108}, {108, 84}, {64, 16}};
    const vec2 table[] = {{42, 108}, {86, 108}, {76, 84}, {52, 84}};
    const vec2 left[] = {{20, 84}, {52, 84}, {64, 16}};
    const vec2 right[] = {{76, 84}, {108, 84}, {64, 16}};
    // The outline goes first as the base colour. The three facets painted over it leave it showing
    // in the middle triangle and the two upper corners.
    p.fill([&](vec2 q) { return polygon(q, outline); }, vec4(0.1f, 0.55f, 0.85f, 1.f));
    p.fill([&](vec2 q) { return polygon(q, table); }, vec4(0.6f, 0.92f, 1.f, 1.f));
    p.fill([&](vec2 q) { return polygon(q, left); }, vec4(0.25f, 0.75f, 0.98f, 1.f));
    p.fill([&](vec2 q) { return polygon(q, right); }, vec4(0.05f, 0.4f, 0.7f, 1.f));
    return sprite(n, p);
}

SpriteSource lock(std::string_view n) {
    Painter p(128, 128);
    // The step from 1 to -1 at y = 78 keeps just the upper half of the ring, which becomes the
    // shackle.
    p.fill([](vec2 q) { return intersect(subtract(circle(q, {64, 78}, 30), circle(q, {64, 78}, 18)), q.y < 78.f ? 1.f : -1.f); },
           kShade);
    // The legs carry on the ring's band, which is 34 to 46 on the left. They run from y = 60 to
    // 80, bridging the gap between the body's top at 76 and the ring's cut at 78.
    for (float x : {40.f, 88.f}) p.fill([=](vec2 q) { return roundRect(q, {x, 70}, {6, 10}, 2); }, kShade);
    p.fill([](vec2 q) { return roundRect(q, {64, 44}, {40, 32}, 8); }, kWhite);
    // The keyhole is cut after the body is painted; in the other order the body would fill it
    // again.
    p.erase([](vec2 q) { return unite(circle(q, {64, 50}, 8), roundRect(q, {64, 36}, {3, 10}, 2)); });
    return sprite(n, p);
}

SpriteSource arrow(std::string_view n, float dir) {
    Painter p(128, 128);
    // dir is 1 or -1 and mirrors the chevron around x = 64: the tip is at 86 with the arms
    // starting at 46, or at 42 with the arms starting at 82.
    const vec2 tip{64.f + 22.f * dir, 64.f}, a{64.f - 18.f * dir, 104.f}, b{64.f - 18.f * dir, 24.f};
    p.fill([=](vec2 q) { return unite(segment(q, a, tip, 12.f), segment(q, b, tip, 12.f)); }, kWhite);
    return sprite(n, p);
}

SpriteSource carCard(std::string_view n) {
    Painter p(128, 160);
    p.fill([](vec2 q) { return roundRect(q, {64, 80}, {63, 79}, 22); }, kRim);
    // One pixel above centre, so the rim is 5 px at the bottom, 3 at the top and 4 at the sides.
    p.fill([](vec2 q) { return roundRect(q, {64, 81}, {59, 75}, 18); }, vertical(kShade, kWhite, 0.f, 160.f));
    return sprite(n, p, vec4(32.f));
}

SpriteSource close(std::string_view n) {
    Painter p(128, 128);
    p.fill([](vec2 q) { return unite(segment(q, {34, 34}, {94, 94}, 11), segment(q, {34, 94}, {94, 34}, 11)); }, kWhite);
    return sprite(n, p);
}

SpriteSource check(std::string_view n) {
    Painter p(128, 128);
    // Both strokes share the point (52, 38), so they join without a gap.
    p.fill([](vec2 q) { return unite(segment(q, {26, 66}, {52, 38}, 11), segment(q, {52, 38}, {104, 94}, 11)); }, kWhite);
    return sprite(n, p);
}

SpriteSource star(std::string_view n) {
    Painter p(128, 128);
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and turns 36 degrees a step, with even points on the outer radius and
        // odd ones on the inner. The centre is at y = 60 because a five-pointed star reaches 62 up
        // but just 50 down; this gives a top of 122 and a bottom of about 10.
        const float a = std::numbers::pi_v<float> * (0.5f + i / 5.f);
        const float r = i % 2 ? 26.f : 62.f;
        pts.push_back({64.f + r * std::cos(a), 60.f + r * std::sin(a)});
    }
    p.fill([&](vec2 q) { return polygon(q, pts); }, vertical(kShade, kWhite, 0.f, 128.f));
    return sprite(n, p);
}

SpriteSource camera(std::string_view n) {
    Painter p(128, 128);
    const vec2 top[] = {{44, 92}, {52, 104}, {76, 104}, {84, 92}};
    // The hump starts at y = 92, 2 px below the body's top edge, so the two merge.
    p.fill([&](vec2 q) { return unite(roundRect(q, {64, 60}, {50, 34}, 10), polygon(q, top)); }, kWhite);
    // Body, hole, lens: the order matters. The hole of radius 22 leaves an 8 px clear ring around
    // the lens of radius 14, and erasing later would remove the lens.
    p.erase([](vec2 q) { return circle(q, {64, 60}, 22); });
    p.fill([](vec2 q) { return circle(q, {64, 60}, 14); }, kShade);
    return sprite(n, p);
}

SpriteSource video(std::string_view n) {
    Painter p(128, 128);
    const vec2 play[] = {{48, 36}, {48, 92}, {94, 64}};
    p.fill([](vec2 q) { return roundRect(q, {64, 64}, {58, 46}, 14); }, kWhite);
    p.erase([&](vec2 q) { return polygon(q, play); });
    return sprite(n, p);
}

SpriteSource home(std::string_view n) {
    Painter p(128, 128);
    const vec2 roof[] = {{14, 62}, {64, 110}, {114, 62}};
    // The walls reach y = 68, where the roof is still 43 px to each side of the middle against
    // their 36, so their top corners are hidden in it.
    p.fill([&](vec2 q) { return unite(polygon(q, roof), roundRect(q, {64, 40}, {36, 28}, 3)); }, kWhite);
    p.erase([](vec2 q) { return roundRect(q, {64, 30}, {11, 18}, 2); });
    return sprite(n, p);
}

SpriteSource retry(std::string_view n) {
    Painter p(128, 128);
    // Three quarters of a ring and an arrow head at its open end.
    p.fill([](vec2 q) {
        const float ringD = subtract(circle(q, {64, 64}, 46), circle(q, {64, 64}, 30));
        // A positive distance is outside, so the upper right quarter is left out. The arrow head's
        // base stands on the ring's upper cut at x = 64 and its tip points into the gap.
        const bool gap = q.x > 64.f && q.y > 64.f;
        return gap ? 1.f : ringD;
    }, kWhite);
    const vec2 head[] = {{64, 122}, {64, 74}, {96, 98}};
    p.fill([&](vec2 q) { return polygon(q, head); }, kWhite);
    return sprite(n, p);
}

SpriteSource icon(std::string_view n) {
    // The window icon and the splash's emblem: a road running to the horizon under an evening
    // sky, a red car on it. Drawn at 128 px on a 64-unit grid.
    Painter p(128, 128);
    const float k = 2.f;
    // q / k turns pixels into grid units, and multiplying the result by k turns the distance back
    // into pixels. The gradient below is in pixels already.
    p.fill([=](vec2 q) { return roundRect(q / k, {32, 32}, {31.5f, 31.5f}, 12) * k; },
           vertical({0.95f, 0.55f, 0.25f, 1.f}, {0.2f, 0.35f, 0.75f, 1.f}, 48.f, 128.f));
    // In pixels, not grid units: 104 px wide at the bottom and 8 at the horizon.
    const vec2 road[] = {{12, 0}, {116, 0}, {68, 68}, {60, 68}};
    // Cutting the road with the tile's own shape keeps it inside the rounded lower corners.
    p.fill([&](vec2 q) { return intersect(polygon(q, road), roundRect(q / k, {32, 32}, {31.5f, 31.5f}, 12) * k); },
           vec4(0.18f, 0.18f, 0.2f, 1.f));
    // Dashes shrink with height to suggest distance: the half-width goes from 1.08 at y = 6 to
    // 0.64 at y = 28. The car is painted after them and so covers what lies beneath it.
    for (float y : {6.f, 18.f, 28.f})
        p.fill([=](vec2 q) { return roundRect(q / k, {32, y}, {1.2f - y * 0.02f, 3.f - y * 0.06f}, 0.5f) * k; },
               vec4(1.f, 0.9f, 0.3f, 1.f));
    p.fill([=](vec2 q) { return roundRect(q / k, {32, 14}, {11, 6}, 3) * k; }, vec4(0.85f, 0.1f, 0.12f, 1.f));
    p.fill([=](vec2 q) { return roundRect(q / k, {32, 19}, {7, 3}, 2) * k; }, vec4(0.2f, 0.25f, 0.35f, 1.f));
    return sprite(n, p);
}

SpriteSource bag(std::string_view n) {
    Painter p(128, 128);
    const vec2 body[] = {{22, 14}, {106, 14}, {98, 84}, {30, 84}};
    p.fill([&](vec2 q) { return polygon(q, body); }, kWhite);
    // 84 - q.y is negative above the body's top edge, so the half of the ring above that edge
    // remains as the handle.
    p.fill([](vec2 q) { return intersect(subtract(circle(q, {64, 84}, 26), circle(q, {64, 84}, 16)), 84.f - q.y); },
           kWhite);
    p.erase([](vec2 q) { return roundRect(q, {64, 50}, {20, 4}, 4); });
    return sprite(n, p);
}

SpriteSource hintArrow(std::string_view n) {
    // Pointing down at what it hints at.
    Painter p(128, 128);
    // The tip is at y = 8, near the bottom since y grows upward.
    const vec2 head[] = {{64, 8}, {112, 64}, {84, 64}, {84, 120}, {44, 120}, {44, 64}, {16, 64}};
    p.fill([&](vec2 q) { return polygon(q, head); }, kWhite);
    return sprite(n, p);
}

// A level's tile: open (white, tinted by the screen), chosen (gold) or locked (grey with a lock).
SpriteSource levelTile(std::string_view n, int state) {
    Painter p(128, 128);
    // State 1 is chosen, 2 is locked, and other values fall through to the open colours.
    const vec4 rim = state == 1 ? vec4(0.85f, 0.55f, 0.05f, 1.f) : state == 2 ? vec4(0.25f, 0.27f, 0.3f, 1.f) : kRim;
    const vec4 lo = state == 1 ? vec4(1.f, 0.78f, 0.1f, 1.f) : state == 2 ? vec4(0.38f, 0.4f, 0.45f, 1.f) : kShade;
    const vec4 hi = state == 1 ? vec4(1.f, 0.95f, 0.45f, 1.f) : state == 2 ? vec4(0.5f, 0.52f, 0.58f, 1.f) : kWhite;
    p.fill([](vec2 q) { return roundRect(q, {64, 64}, {63, 63}, 24); }, rim);
    p.fill([](vec2 q) { return roundRect(q, {64, 66}, {57, 57}, 20); }, vertical(lo, hi, 0.f, 128.f));
    if (state == 2) {
        const vec4 ink{0.22f, 0.23f, 0.26f, 1.f};
        // A smaller version of the lock sprite, built the same way: the legs at 49.5 and 78.5 sit
        // under the middle of the ring's 7 px band and join it to the body, whose top is at 68.
        p.fill([](vec2 q) { return intersect(subtract(circle(q, {64, 70}, 18), circle(q, {64, 70}, 11)), 70.f - q.y); }, ink);
        for (float x : {49.5f, 78.5f}) p.fill([=](vec2 q) { return roundRect(q, {x, 64}, {3.5f, 7}, 1); }, ink);
        p.fill([](vec2 q) { return roundRect(q, {64, 50}, {24, 18}, 5); }, ink);
    }
    return sprite(n, p, vec4(30.f));
}

SpriteSource highlight(std::string_view n) {
    // A frame around what is chosen; the middle stays clear.
    Painter p(128, 128);
    // The band is 10 px wide. Its inner corners end 11 + 18 = 29 px from the edge, so the border
    // of 32 covers them too.
    p.fill([](vec2 q) { return subtract(roundRect(q, {64, 64}, {63, 63}, 26), roundRect(q, {64, 64}, {53, 53}, 18)); }, kWhite);
    return sprite(n, p, vec4(32.f));
}

// The promoted games' icons: a rounded tile in the game's colours with its emblem.
SpriteSource promo(std::string_view n, vec4 top, vec4 bottom, int emblem) {
    Painter p(128, 128);
    const vec4 ink{1.f, 1.f, 1.f, 0.95f};
    // bottom comes first because the gradient starts at y = 0, the lower edge.
    p.fill([](vec2 q) { return roundRect(q, {64, 64}, {63, 63}, 22); }, vertical(bottom, top, 0.f, 128.f));
    if (emblem == 0) {  // off-road: hills and a big wheel
        const vec2 hills[] = {{4, 30}, {40, 74}, {62, 52}, {92, 88}, {124, 40}, {124, 4}, {4, 4}};
        // The hills' lowest corners, such as (4, 4), lie outside the tile's rounding, so they are
        // cut to its shape.
        p.fill([&](vec2 q) { return intersect(polygon(q, hills), roundRect(q, {64, 64}, {63, 63}, 22)); },
               vec4(0.2f, 0.15f, 0.1f, 0.6f));
        p.fill([](vec2 q) { return subtract(circle(q, {64, 46}, 30), circle(q, {64, 46}, 13)); }, ink);
    } else if (emblem == 1) {  // drift: a swept curve and a car at its end
        p.fill([](vec2 q) { return subtract(circle(q, {40, 30}, 70), circle(q, {40, 30}, 58)); },
               vec4(1.f, 1.f, 1.f, 0.45f));
        p.fill([](vec2 q) { return roundRect(q, {84, 86}, {22, 12}, 6); }, ink);
    } else if (emblem == 2) {  // convoy: a truck
        // Load and cab overlap from x = 82 to 86 and merge. The wheels follow so that they cover
        // the lower edges.
        p.fill([](vec2 q) { return unite(roundRect(q, {52, 66}, {34, 20}, 4), roundRect(q, {96, 58}, {14, 14}, 4)); }, ink);
        for (float x : {32.f, 62.f, 98.f}) p.fill([=](vec2 q) { return circle(q, {x, 40}, 9); }, vec4(0.15f, 0.15f, 0.2f, 1.f));
    } else {  // night rally: two headlight beams
        for (float x : {40.f, 88.f}) {
            // Each beam starts as a point at its lamp and is 52 px wide at y = 118. The lamp is
            // painted after it and hides the point.
            const vec2 beam[] = {{x, 40}, {x - 26, 118}, {x + 26, 118}};
            p.fill([&](vec2 q) { return polygon(q, beam); }, vec4(1.f, 0.95f, 0.6f, 0.45f));
            p.fill([=](vec2 q) { return circle(q, {x, 40}, 11); }, vec4(1.f, 0.97f, 0.75f, 1.f));
        }
    }
    return sprite(n, p);
}

// Pairs a name with the function that paints it, so the table holds no pixels. Names may share a
// painter: car_card and card do. The lambdas supply the size, direction, state or colours that a
// painter needs besides the name.
const SpriteEntry kSprites[] = {
    {"panel", panel},
    {"button", button},
    {"button_round", buttonRound},
    {"slider_back", [](std::string_view n) { return pill(n, 64, 32); }},
    {"slider_fill", [](std::string_view n) { return pill(n, 64, 32); }},
    {"loading_bar", [](std::string_view n) { return pill(n, 128, 32); }},
    {"timer", [](std::string_view n) { return pill(n, 128, 64); }},
    {"heart", heart},
    {"ring", ring},
    {"flash", flash},
    {"finish_banner", finishBanner},
    {"pause", pause},
    {"nitro", nitro},
    {"coin", coin},
    {"gem", gem},
    {"lock", lock},
    {"arrow_left", [](std::string_view n) { return arrow(n, -1.f); }},
    {"arrow_right", [](std::string_view n) { return arrow(n, 1.f); }},
    {"car_card", carCard},
    {"close", close},
    {"check", check},
    {"star", star},
    {"camera", camera},
    {"video", video},
    {"home", home},
    {"retry", retry},
    {"icon", icon},
    // The menus.
    {"card", carCard},
    {"store_icon", bag},
    {"hint_arrow", hintArrow},
    {"stat_bar", [](std::string_view n) { return pill(n, 128, 32); }},
    {"level_open", [](std::string_view n) { return levelTile(n, 0); }},
    {"level_selected", [](std::string_view n) { return levelTile(n, 1); }},
    {"level_locked", [](std::string_view n) { return levelTile(n, 2); }},
    {"highlight", highlight},
    // The promoted games (settings.json names their pictures).
    {"promo_offroad", [](std::string_view n) { return promo(n, {0.55f, 0.75f, 0.3f, 1.f}, {0.3f, 0.45f, 0.15f, 1.f}, 0); }},
    {"promo_drift", [](std::string_view n) { return promo(n, {0.95f, 0.35f, 0.55f, 1.f}, {0.45f, 0.1f, 0.35f, 1.f}, 1); }},
    {"promo_convoy", [](std::string_view n) { return promo(n, {0.95f, 0.7f, 0.2f, 1.f}, {0.7f, 0.35f, 0.05f, 1.f}, 2); }},
    {"promo_rally", [](std::string_view n) { return promo(n, {0.15f, 0.2f, 0.45f, 1.f}, {0.02f, 0.03f, 0.1f, 1.f}, 3); }},
};

}  // namespace

// The span views the static table above and owns nothing.
std::span<const SpriteEntry> spriteTable() { return kSprites; }

}  // namespace rb::art::detail
