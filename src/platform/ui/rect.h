#pragma once
// An axis-aligned rectangle: a corner (x, y) and a size. On screen the origin is the bottom-left
// pixel, as for touches.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace rb {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    static Rect fromMinMax(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return !(width > 0.f && height > 0.f); }

    // Half-open, so a point on the edge two neighbours share belongs to one of them only.
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }

    // Empty (zero size) when they do not overlap.
    Rect intersect(const Rect& o) const {
        const glm::vec2 lo = glm::max(min(), o.min());
        const glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rb
