#pragma once
// Builds the low-poly, flat-shaded meshes of the art: every face gets its own corners with the
// face's normal, from the winding of its points (counter-clockwise by the right-hand rule about
// the outward normal), in the colour set when it is added. Positions go through the current
// placement (a rotation and an offset), so a part can be made once and put where it belongs.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace rb::art {

// A ring of points around the z axis at one z, counter-clockwise in the x-y plane.
struct Section {
    float z;
    std::vector<glm::vec2> ring;
};

class MeshBuilder {
public:
    void color(glm::vec4 c) { color_ = c; }
    void color(glm::vec3 c) { color_ = glm::vec4(c, 1.f); }
    glm::vec4 currentColor() const { return color_; }
    // Faces from here on go to sub-mesh `i` (one material each).
    void subMesh(int i);
    // Placement of what follows: p -> rotation * p + offset (no mirroring).
    void place(const glm::mat3& rotation, glm::vec3 offset);
    void placeAt(glm::vec3 offset) { place(glm::mat3(1.f), offset); }
    void resetPlacement() { place(glm::mat3(1.f), glm::vec3(0.f)); }

    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // A convex polygon, as a fan.
    void polygon(std::span<const glm::vec3> points);
    void box(glm::vec3 min, glm::vec3 max);
    // Skins consecutive sections (increasing z); caps close the first and the last. `faceColor`
    // picks a colour per side face (section index, ring edge index, normal); null keeps the current.
    using FaceColor = glm::vec4 (*)(std::size_t section, std::size_t edge, glm::vec3 normal, const void* ctx);
    void loft(std::span<const Section> sections, bool caps = true, FaceColor faceColor = nullptr, const void* ctx = nullptr);
    // Along z from z0 to z1, `sides` facets, radii r0 at z0 and r1 at z1.
    void tube(glm::vec2 centre, float z0, float z1, float r0, float r1, int sides, bool caps = true, float phase = 0.f);
    // A lumpy ball: a subdivided icosahedron with each corner pushed in or out by up to `rough`.
    void blob(glm::vec3 centre, glm::vec3 radii, float rough, std::uint32_t seed, int subdivisions = 1);

    Mesh build(std::string_view name) const;

private:
    glm::vec3 at(glm::vec3 p) const { return rot_ * p + off_; }
    void emit(glm::vec3 a, glm::vec3 b, glm::vec3 c);  // already placed

    struct Group {
        int subMesh;
        std::vector<MeshVertex> vertices;
    };
    std::vector<Group> groups_{{0, {}}};
    std::size_t current_ = 0;
    glm::vec4 color_{1.f};
    glm::mat3 rot_{1.f};
    glm::vec3 off_{0.f};
};

// Rotations for place(): about x, y or z by degrees (the right-hand rule).
glm::mat3 rotateX(float degrees);
glm::mat3 rotateY(float degrees);
glm::mat3 rotateZ(float degrees);

// A small deterministic generator for the art's variations.
class ArtRandom {
public:
    explicit ArtRandom(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next();  // [0, 1)
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    std::uint32_t state_;
};

}  // namespace rb::art
