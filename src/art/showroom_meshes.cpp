// The menu's showroom: a tiled floor, the podium and the garage's turntable, as unit pieces the
// showroom builder scales (the floor to 140 x 60 m, the discs to 7 and 8 m across).
#include "art/mesh_art.h"

#include <cmath>
#include <numbers>

namespace rb::art {
namespace {

using glm::vec3;
using glm::vec4;

// A flat disc of unit diameter and height, standing on y = -0.5, its rim slightly darker.
void disc(MeshBuilder& b, int sides, bool stripes) {
    b.place(rotateX(-90.f), {0.f, -0.5f, 0.f});
    b.color(vec4(0.75f, 0.75f, 0.78f, 1.f));
    b.tube({0.f, 0.f}, 0.f, 1.f, 0.5f, 0.5f, sides, false);
    b.resetPlacement();
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.f * std::numbers::pi_v<float> * i / sides, a1 = 2.f * std::numbers::pi_v<float> * (i + 1) / sides;
        const float shade = stripes && i % 2 ? 0.82f : 1.f;
        b.color(vec4(shade, shade, shade, 1.f));
        // Two rings: the top's middle and a lighter band at its edge.
        const vec3 c{0.f, 0.5f, 0.f};
        const vec3 p0{0.38f * std::cos(a0), 0.5f, 0.38f * std::sin(a0)}, p1{0.38f * std::cos(a1), 0.5f, 0.38f * std::sin(a1)};
        const vec3 q0{0.5f * std::cos(a0), 0.5f, 0.5f * std::sin(a0)}, q1{0.5f * std::cos(a1), 0.5f, 0.5f * std::sin(a1)};
        b.tri(c, p1, p0);
        b.color(vec4(1.15f, 1.15f, 1.18f, 1.f));
        b.quad(p0, p1, q1, q0);
    }
}

}  // namespace

Mesh showroomFloor(std::string_view name) {
    // Large tiles in two shades; the floor is 140 x 60 m once scaled.
    MeshBuilder b;
    const int nx = 28, nz = 12;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            const float x0 = -0.5f + static_cast<float>(i) / nx, x1 = x0 + 1.f / nx;
            const float z0 = -0.5f + static_cast<float>(j) / nz, z1 = z0 + 1.f / nz;
            const float shade = (i + j) % 2 ? 0.9f : 1.05f;
            b.color(vec4(shade, shade, shade, 1.f));
            b.quad({x0, 0.5f, z0}, {x0, 0.5f, z1}, {x1, 0.5f, z1}, {x1, 0.5f, z0});
        }
    return b.build(name);
}

Mesh podium(std::string_view name) {
    MeshBuilder b;
    disc(b, 24, false);
    return b.build(name);
}

Mesh turntable(std::string_view name) {
    MeshBuilder b;
    disc(b, 24, true);
    return b.build(name);
}

}  // namespace rb::art
