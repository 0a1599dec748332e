/*
 * Rasterises distance fields into one shared image: fill and erase visit every pixel, sample the
 * shape at its centre and turn the distance into coverage. The functions below build those fields
 * and a gradient paint. Distances must be in pixels for edges to blend over one pixel, and later
 * calls work on the result of earlier ones.
 */
#include "art/painter.h"

#include <algorithm>
#include <cmath>

namespace rb::art {

void Painter::fill(const Field& shape, const Paint& paint) {
    for (int y = 0; y < img_.height; ++y)
        for (int x = 0; x < img_.width; ++x) {
            // Flips rows to y up: in an image 10 high, row 0 samples y = 9.5 and row 9 samples
            // 0.5.
            const glm::vec2 p{x + 0.5f, static_cast<float>(img_.height - y) - 0.5f};
            // Distance -0.5 gives full coverage, 0 gives half and 0.5 none.
            const float cover = std::clamp(0.5f - shape(p), 0.f, 1.f);
            if (cover <= 0.f) continue;
            const glm::vec4 c = paint(p);
            const float a = std::clamp(c.a, 0.f, 1.f) * cover;
            std::uint8_t* d = img_.at(x, y);
            const float da = d[3] / 255.f;
            const float outA = a + da * (1.f - a);
            for (int k = 0; k < 3; ++k) {
                const float dc = d[k] / 255.f;
                // Colour is stored unmultiplied by alpha, hence the division; a half-opaque red
                // over an empty pixel stays pure red.
                const float v = outA > 0.f ? (std::clamp(c[k], 0.f, 1.f) * a + dc * da * (1.f - a)) / outA : 0.f;
                d[k] = static_cast<std::uint8_t>(std::lround(v * 255.f));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(outA * 255.f));
        }
}

void Painter::erase(const Field& shape) {
    for (int y = 0; y < img_.height; ++y)
        for (int x = 0; x < img_.width; ++x) {
            const glm::vec2 p{x + 0.5f, static_cast<float>(img_.height - y) - 0.5f};
            const float cover = std::clamp(0.5f - shape(p), 0.f, 1.f);
            std::uint8_t* d = img_.at(x, y);
            d[3] = static_cast<std::uint8_t>(std::lround(d[3] * (1.f - cover)));
        }
}

float roundRect(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + radius;
    return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The floor on the squared length makes coinciding ends yield a circle instead of 0/0.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - halfWidth;
}

float polygon(glm::vec2 p, std::span<const glm::vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // The half-open y test counts a vertex shared by two edges once, so the sign flips
        // correctly under either winding.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float unite(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside.
float subtract(float a, float b) { return std::max(a, -b); }
float intersect(float a, float b) { return std::max(a, b); }

Paint vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1) {
    return [=](glm::vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f)); };
}

}  // namespace rb::art
