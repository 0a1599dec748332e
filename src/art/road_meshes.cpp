// The road, the ground beside it, the rails and the finish. The long pieces are made for the
// size the road builder scales them to (unit boxes stretched to a chunk), modelled in metres for
// a 250 m chunk and divided down; the finish banner is in metres.
#include "art/mesh_art.h"

#include <cmath>

namespace rb::art {
namespace {

using glm::vec3;
using glm::vec4;

constexpr float kChunk = 250.f;  // the length the pieces are drawn for

// Metres of a reference-sized piece to the unit box the builder stretches.
struct Unit {
    vec3 size;
    vec3 operator()(vec3 m) const { return m / size; }
};

}  // namespace

Mesh roadSixLanes(std::string_view name) {
    // 22 m wide (six 3.5 m lanes and shoulders), 0.2 m thick with its top at the object's origin.
    const Unit u{{22.f, 0.2f, kChunk}};
    MeshBuilder b;
    const float half = kChunk / 2.f;
    // The surface in strips across, so the wheel tracks and shoulders read; patches along, so
    // speed reads.
    const float xs[] = {-11.f, -10.5f, -9.65f, -9.35f, -8.15f, -7.85f, -6.15f, -5.85f, -4.65f, -4.35f, -2.65f, -2.35f, -1.15f,
                        -0.85f, 0.85f, 1.15f, 2.35f, 2.65f, 4.35f, 4.65f, 5.85f, 6.15f, 7.85f, 8.15f, 9.35f, 9.65f, 10.5f, 11.f};
    const int strips = static_cast<int>(std::size(xs)) - 1;
    const int rows = 10;
    ArtRandom rnd(7);
    for (int r = 0; r < rows; ++r) {
        const float z0 = -half + kChunk * r / rows, z1 = -half + kChunk * (r + 1) / rows;
        const float patch = rnd.range(0.95f, 1.04f);
        for (int i = 0; i < strips; ++i) {
            const bool shoulder = i == 0 || i == strips - 1;
            const bool track = !shoulder && i % 2 == 1;
            const float shade = (shoulder ? 1.12f : track ? 0.9f : 1.f) * patch;
            b.color(vec4(shade, shade, shade, 1.f));
            b.quad(u({xs[i], 0.f, z0}), u({xs[i], 0.f, z1}), u({xs[i + 1], 0.f, z1}), u({xs[i + 1], 0.f, z0}));
        }
    }
    b.color(vec4(0.7f, 0.7f, 0.7f, 1.f));
    for (float x : {-11.f, 11.f}) {
        // The edges, seen from the verge.
        const float s = x < 0 ? -1.f : 1.f;
        const vec3 a{x, -0.2f, -half}, c{x, 0.f, half};
        if (s > 0)
            b.quad(u(a), u({x, 0.f, -half}), u(c), u({x, -0.2f, half}));
        else
            b.quad(u(a), u({x, -0.2f, half}), u(c), u({x, 0.f, -half}));
    }

    // The markings: their own sub-mesh, so they take a paint of their own.
    b.subMesh(1);
    const float y = 0.02f;
    auto strip = [&](float x, float w, float z0, float z1) {
        b.quad(u({x - w, y, z0}), u({x - w, y, z1}), u({x + w, y, z1}), u({x + w, y, z0}));
    };
    b.color(vec4(1.f));
    for (float x : {-10.35f, 10.35f}) strip(x, 0.1f, -half, half);
    const int dashes = 20;
    for (float x : {-7.f, -3.5f, 0.f, 3.5f, 7.f})
        for (int d = 0; d < dashes; ++d) {
            const float z0 = -half + kChunk * d / dashes + 1.f;
            strip(x, 0.075f, z0, z0 + 4.5f);
        }
    Mesh m = b.build(name);
    return m;
}

Mesh ground(std::string_view name) {
    // 160 m wide, its top face at the top of the unit box; fields of slightly different shades.
    const Unit u{{160.f, 0.1f, kChunk}};
    MeshBuilder b;
    const float half = kChunk / 2.f, top = 0.05f;
    ArtRandom rnd(11);
    const int rows = 10;
    const float xs[] = {-80.f, -50.f, -30.f, -18.f, -11.f, 11.f, 18.f, 30.f, 50.f, 80.f};
    for (int r = 0; r < rows; ++r) {
        const float z0 = -half + kChunk * r / rows, z1 = -half + kChunk * (r + 1) / rows;
        for (std::size_t i = 0; i + 1 < std::size(xs); ++i) {
            const bool verge = std::abs(xs[i]) <= 18.f && std::abs(xs[i + 1]) <= 18.f;
            const float shade = verge ? rnd.range(1.04f, 1.1f) : rnd.range(0.86f, 1.02f);
            b.color(vec4(shade, shade, shade, 1.f));
            b.quad(u({xs[i], top, z0}), u({xs[i], top, z1}), u({xs[i + 1], top, z1}), u({xs[i + 1], top, z0}));
        }
    }
    return b.build(name);
}

Mesh rail(std::string_view name) {
    // A guard rail: posts every 5 m under a steel beam, inside the rail's 0.4 x 1.2 m box.
    const Unit u{{0.4f, 1.2f, kChunk}};
    MeshBuilder b;
    const float half = kChunk / 2.f;
    auto box = [&](vec3 lo, vec3 hi) { b.box(u(lo) + vec3(0.f, -0.5f, 0.f), u(hi) + vec3(0.f, -0.5f, 0.f)); };
    b.color(vec4(0.55f, 0.55f, 0.58f, 1.f));
    for (int i = 0; i < 50; ++i) {
        const float z = -half + 2.5f + 5.f * i;
        box({-0.07f, 0.f, z - 0.07f}, {0.07f, 0.9f, z + 0.07f});
    }
    b.color(vec4(1.f));
    box({-0.18f, 0.55f, -half}, {0.18f, 0.85f, half});
    b.color(vec4(0.8f, 0.8f, 0.82f, 1.f));
    box({-0.12f, 0.85f, -half}, {0.12f, 0.92f, half});
    return b.build(name);
}

Mesh finishBanner(std::string_view name) {
    // An arch over the road: two posts to the ground 6 m below and a chequered banner.
    MeshBuilder b;
    b.color(vec4(0.85f, 0.1f, 0.1f, 1.f));
    for (float x : {-11.4f, 11.4f}) b.box({x - 0.25f, -6.f, -0.25f}, {x + 0.25f, 1.1f, 0.25f});
    b.color(vec4(0.15f, 0.15f, 0.18f, 1.f));
    b.box({-11.2f, -0.85f, -0.12f}, {11.2f, 0.85f, 0.12f});
    // Chequers on both faces, a hair proud of the banner.
    for (int i = 0; i < 22; ++i)
        for (int j = 0; j < 3; ++j) {
            const float x0 = -11.f + i, y0 = -0.75f + 0.5f * j;
            b.color((i + j) % 2 ? vec4(0.05f, 0.05f, 0.05f, 1.f) : vec4(1.f));
            b.quad({x0, y0, -0.13f}, {x0, y0 + 0.5f, -0.13f}, {x0 + 1.f, y0 + 0.5f, -0.13f}, {x0 + 1.f, y0, -0.13f});
            b.quad({x0, y0, 0.13f}, {x0 + 1.f, y0, 0.13f}, {x0 + 1.f, y0 + 0.5f, 0.13f}, {x0, y0 + 0.5f, 0.13f});
        }
    return b.build(name);
}

Mesh checkerStrip(std::string_view name) {
    // The finish line across the road: 22 x 2 squares of a metre on a unit box's top.
    MeshBuilder b;
    const int cols = 22, rows = 2;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            const float x0 = -0.5f + static_cast<float>(i) / cols, x1 = x0 + 1.f / cols;
            const float z0 = -0.5f + static_cast<float>(j) / rows, z1 = z0 + 1.f / rows;
            b.color((i + j) % 2 ? vec4(0.08f, 0.08f, 0.08f, 1.f) : vec4(1.f));
            b.quad({x0, 0.5f, z0}, {x0, 0.5f, z1}, {x1, 0.5f, z1}, {x1, 0.5f, z0});
        }
    return b.build(name);
}

}  // namespace rb::art
