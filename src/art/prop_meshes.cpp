// The roadside of the four chapters, in metres, standing on their origin. Each prop's material
// gives its main colour; the vertex colours shade the parts against it (a dark trunk under the
// foliage, snow on the branches, a glowing lamp).
#include "art/mesh_art.h"

namespace rb::art {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kTrunk{0.42f, 0.3f, 0.22f, 1.f};

// Up the y axis: a tube from y0 to y1 (the builder's tubes run along z).
void column(MeshBuilder& b, vec3 base, float height, float r0, float r1, int sides, float phase = 0.f) {
    b.place(rotateX(-90.f), base);
    b.tube({0.f, 0.f}, 0.f, height, r0, r1, sides, true, phase);
    b.resetPlacement();
}

}  // namespace

Mesh lampPost(std::string_view name) {
    MeshBuilder b;
    b.color(vec4(0.8f, 0.8f, 0.82f, 1.f));
    b.box({-0.3f, 0.f, -0.3f}, {0.3f, 0.5f, 0.3f});
    b.color(vec4(1.f));
    column(b, {0.f, 0.5f, 0.f}, 7.6f, 0.14f, 0.1f, 6);
    b.box({-3.f, 7.8f, -0.07f}, {3.f, 7.95f, 0.07f});
    for (float x : {-2.8f, 2.8f}) {
        b.color(vec4(0.7f, 0.7f, 0.72f, 1.f));
        b.box({x - 0.45f, 7.6f, -0.2f}, {x + 0.45f, 7.85f, 0.2f});
        b.color(vec4(1.9f, 1.8f, 1.3f, 1.f));  // the lamp, brighter than its grey
        b.box({x - 0.38f, 7.55f, -0.16f}, {x + 0.38f, 7.6f, 0.16f});
    }
    return b.build(name);
}

Mesh billboard(std::string_view name) {
    MeshBuilder b;
    b.color(vec4(0.45f, 0.45f, 0.48f, 1.f));
    for (float x : {-2.2f, 2.2f}) b.box({x - 0.18f, 0.f, 0.05f}, {x + 0.18f, 4.2f, 0.4f});
    b.color(vec4(0.5f, 0.5f, 0.52f, 1.f));
    b.box({-3.7f, 3.9f, -0.15f}, {3.7f, 7.3f, 0.15f});
    // The face toward the oncoming drivers: the board's colour with a pale band and a stripe.
    auto face = [&](float x0, float y0, float x1, float y1, vec4 c) {
        b.color(c);
        b.quad({x0, y0, -0.16f}, {x0, y1, -0.16f}, {x1, y1, -0.16f}, {x1, y0, -0.16f});
    };
    face(-3.5f, 4.1f, 3.5f, 7.1f, vec4(1.f));
    face(-3.3f, 5.9f, 1.2f, 6.8f, vec4(1.45f, 1.45f, 1.45f, 1.f));
    face(-3.3f, 4.4f, 3.3f, 4.9f, vec4(0.35f, 0.35f, 0.4f, 1.f));
    return b.build(name);
}

Mesh pineTree(std::string_view name) {
    MeshBuilder b;
    b.color(kTrunk);
    column(b, {0.f, 0.f, 0.f}, 1.6f, 0.28f, 0.22f, 6);
    b.color(vec4(1.f));
    const float tiers[][3] = {{1.2f, 2.4f, 3.0f}, {2.9f, 1.9f, 2.7f}, {4.5f, 1.4f, 2.6f}};
    int k = 0;
    for (const auto& t : tiers) {
        b.color(vec4(k % 2 ? 0.9f : 1.f, k % 2 ? 0.95f : 1.f, k % 2 ? 0.9f : 1.f, 1.f));
        column(b, {0.f, t[0], 0.f}, t[2], t[1], 0.f, 8, 0.4f * k++);
    }
    return b.build(name);
}

Mesh snowyPine(std::string_view name) {
    // Green under white: each tier's skirt shows the needles, its top carries snow.
    MeshBuilder b;
    b.color(kTrunk);
    column(b, {0.f, 0.f, 0.f}, 1.6f, 0.28f, 0.22f, 6);
    const float tiers[][3] = {{1.2f, 2.5f, 3.0f}, {2.9f, 2.0f, 2.7f}, {4.5f, 1.45f, 2.6f}};
    int k = 0;
    for (const auto& t : tiers) {
        const float split = 0.35f;
        b.color(vec4(0.25f, 0.45f, 0.32f, 1.f));
        column(b, {0.f, t[0], 0.f}, t[2] * split, t[1], t[1] * (1.f - split), 8, 0.4f * k);
        b.color(vec4(1.f));
        column(b, {0.f, t[0] + t[2] * split, 0.f}, t[2] * (1.f - split), t[1] * (1.f - split), 0.f, 8, 0.4f * k++);
    }
    return b.build(name);
}

Mesh roundTree(std::string_view name) {
    MeshBuilder b;
    b.color(kTrunk);
    column(b, {0.f, 0.f, 0.f}, 2.8f, 0.35f, 0.25f, 6);
    b.color(vec4(1.f));
    b.blob({0.f, 4.3f, 0.f}, {2.6f, 2.3f, 2.6f}, 0.14f, 21);
    b.color(vec4(0.85f, 0.9f, 0.8f, 1.f));
    b.blob({0.9f, 5.4f, 0.4f}, {1.4f, 1.2f, 1.4f}, 0.12f, 22, 0);
    return b.build(name);
}

Mesh cactus(std::string_view name) {
    MeshBuilder b;
    b.color(vec4(1.f));
    column(b, {0.f, 0.f, 0.f}, 3.6f, 0.38f, 0.32f, 8);
    column(b, {0.f, 3.6f, 0.f}, 0.3f, 0.32f, 0.05f, 8);
    b.color(vec4(0.9f, 0.95f, 0.9f, 1.f));
    // Two arms: out sideways, then up.
    b.box({0.25f, 1.4f, -0.18f}, {1.05f, 1.75f, 0.18f});
    column(b, {0.9f, 1.4f, 0.f}, 1.6f, 0.2f, 0.18f, 6);
    b.box({-0.95f, 2.0f, -0.16f}, {-0.25f, 2.3f, 0.16f});
    column(b, {-0.8f, 2.0f, 0.f}, 1.2f, 0.18f, 0.16f, 6);
    return b.build(name);
}

Mesh rock(std::string_view name) {
    MeshBuilder b;
    b.color(vec4(1.f));
    b.blob({0.f, 0.45f, 0.f}, {1.7f, 1.05f, 1.4f}, 0.22f, 5);
    b.color(vec4(0.85f, 0.85f, 0.85f, 1.f));
    b.blob({1.3f, 0.25f, 0.7f}, {0.8f, 0.55f, 0.7f}, 0.25f, 6, 0);
    return b.build(name);
}

}  // namespace rb::art
