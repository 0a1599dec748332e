#pragma once
// A small 2D painter for the UI sprites: shapes given by signed distance (negative inside), each
// edge smoothed over one pixel and composited over what is there. Coordinates are pixels from
// the bottom-left corner, y up, as the UI lays things out.
#include <functional>
#include <span>

#include <glm/glm.hpp>

#include "platform/render/pixel_image.h"

namespace rb::art {

using Field = std::function<float(glm::vec2)>;
using Paint = std::function<glm::vec4(glm::vec2)>;

class Painter {
public:
    Painter(int width, int height) : img_(width, height) {}
    int width() const { return img_.width; }
    int height() const { return img_.height; }
    PixelImage take() { return std::move(img_); }

    void fill(const Field& shape, const Paint& paint);
    void fill(const Field& shape, glm::vec4 colour) {
        fill(shape, [colour](glm::vec2) { return colour; });
    }
    // Cuts the shape out of what is painted (alpha goes down by its coverage).
    void erase(const Field& shape);

private:
    PixelImage img_;
};

// Distance fields.
float roundRect(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius);
float circle(glm::vec2 p, glm::vec2 centre, float radius);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float polygon(glm::vec2 p, std::span<const glm::vec2> points);  // any simple polygon
float unite(float a, float b);
float subtract(float a, float b);  // a without b
float intersect(float a, float b);

// Vertical gradient from `bottom` to `top` over y0..y1.
Paint vertical(glm::vec4 bottom, glm::vec4 top, float y0, float y1);

}  // namespace rb::art
