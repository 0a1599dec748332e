/*
 * Builds flat-shaded meshes out of simple solids. Every shape ends up in tri(), which passes its
 * corners through at() and hands them to emit(); that adds three unshared vertices with one face
 * normal to the current group. Sub-mesh, placement and colour are state that lasts until changed,
 * so they must be set before the shapes they apply to. build() then joins the groups in sub-mesh
 * order and leaves the builder as it was.
 */
#include "art/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace rb::art {

// Going back to an earlier number adds to its group instead of starting another. The current group
// is kept as an index because push_back may move the groups in memory.
void MeshBuilder::subMesh(int i) {
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].subMesh == i) {
            current_ = g;
            return;
        }
    groups_.push_back({i, {}});
    current_ = groups_.size() - 1;
}

// Replaces the previous placement; successive calls do not add up.
void MeshBuilder::place(const glm::mat3& rotation, glm::vec3 offset) {
    rot_ = rotation;
    off_ = offset;
}

void MeshBuilder::emit(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Written as a negated test so that a NaN length is dropped too, before the division below.
    if (!(len > 1e-9f)) return;  // degenerate: nothing to see
    const glm::vec3 nn = n / len;
    auto& v = groups_[current_].vertices;
    v.push_back({a, nn, color_});
    v.push_back({b, nn, color_});
    v.push_back({c, nn, color_});
}

void MeshBuilder::tri(glm::vec3 a, glm::vec3 b, glm::vec3 c) { emit(at(a), at(b), at(c)); }

// Splits along a-c. Four corners that are not in one plane give two normals and a visible crease.
void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    tri(a, b, c);
    tri(a, c, d);
}

// A fan from the first point, so the outline must be convex. Five points give three triangles;
// fewer than three give none.
void MeshBuilder::polygon(std::span<const glm::vec3> p) {
    for (std::size_t i = 1; i + 1 < p.size(); ++i) tri(p[0], p[i], p[i + 1]);
}

void MeshBuilder::box(glm::vec3 lo, glm::vec3 hi) {
    // Corners 0 to 3 go round the low z face and 4 to 7 repeat them at high z. The quads below
    // face outwards only while `lo` is below `hi` on each axis.
    const glm::vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    quad(c[0], c[3], c[2], c[1]);  // -z
    quad(c[4], c[5], c[6], c[7]);  // +z
    quad(c[0], c[4], c[7], c[3]);  // -x
    quad(c[1], c[2], c[6], c[5]);  // +x
    quad(c[3], c[7], c[6], c[2]);  // +y
    quad(c[0], c[1], c[5], c[4]);  // -y
}

// Joins neighbouring rings with quads. For faces to point outwards, rings must run
// counter-clockwise seen from +z and sections must go up in z. Rings of unequal size are joined
// only over the smaller count.
void MeshBuilder::loft(std::span<const Section> s, bool caps, FaceColor faceColor, const void* ctx) {
    if (s.size() < 2) return;
    const glm::vec4 base = color_;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const auto& r0 = s[i].ring;
        const auto& r1 = s[i + 1].ring;
        const std::size_t n = std::min(r0.size(), r1.size());
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t k1 = (k + 1) % n;
            const glm::vec3 a{r0[k], s[i].z}, b{r0[k1], s[i].z}, c{r1[k1], s[i + 1].z}, d{r1[k], s[i + 1].z};
            if (faceColor) {
                glm::vec3 nrm = glm::cross(b - a, c - a);
                // If the edge a-b has shrunk to a point, as at a cone's tip, the first triangle
                // has no area and the second supplies the normal.
                if (glm::length(nrm) < 1e-9f) nrm = glm::cross(c - a, d - a);
                // The callback sees the direction after placement, so shading by direction follows
                // a rotated part. The tiny offset avoids normalising a zero vector when both
                // triangles are degenerate.
                color_ = faceColor(i, k, glm::normalize(rot_ * nrm + glm::vec3(1e-12f)), ctx);
            }
            quad(a, b, c, d);
        }
    }
    // Restored before the caps, so neither they nor later shapes take the last face's colour.
    color_ = base;
    if (!caps) return;
    std::vector<glm::vec3> cap;
    for (const glm::vec2& p : s.back().ring) cap.push_back({p, s.back().z});
    polygon(cap);
    cap.clear();
    // The front ring is walked backwards so that its cap faces -z, away from the solid.
    for (auto it = s.front().ring.rbegin(); it != s.front().ring.rend(); ++it) cap.push_back({*it, s.front().z});
    polygon(cap);
}

// A zero radius at one end makes a cone, since emit() drops the collapsed triangles. `phase` is in
// radians: with four sides, 0 puts the corners on the axes and a quarter of pi puts flat sides
// there.
void MeshBuilder::tube(glm::vec2 centre, float z0, float z1, float r0, float r1, int sides, bool caps, float phase) {
    Section a{z0, {}}, b{z1, {}};
    for (int i = 0; i < sides; ++i) {
        const float t = phase + 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        const glm::vec2 d{std::cos(t), std::sin(t)};
        a.ring.push_back(centre + d * r0);
        b.ring.push_back(centre + d * r1);
    }
    const Section both[2] = {a, b};
    loft(both, caps);
}

void MeshBuilder::blob(glm::vec3 centre, glm::vec3 radii, float rough, std::uint32_t seed, int subdivisions) {
    // The golden ratio, which places the 12 corners of a regular icosahedron.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<glm::uvec3> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                 {3, 8, 9},   {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (glm::vec3& p : v) p = glm::normalize(p);
    for (int s = 0; s < subdivisions; ++s) {
        // Neighbouring triangles must share the midpoint of their edge. Separate copies would get
        // different random offsets below and the surface would crack open. One pass turns 12
        // points and 20 faces into 42 and 80.
        std::map<std::pair<unsigned, unsigned>, unsigned> mid;
        auto midpoint = [&](unsigned a, unsigned b) {
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            const auto idx = static_cast<unsigned>(v.size() - 1);
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<glm::uvec3> next;
        for (const glm::uvec3& tr : f) {
            const unsigned ab = midpoint(tr.x, tr.y), bc = midpoint(tr.y, tr.z), ca = midpoint(tr.z, tr.x);
            next.push_back({tr.x, ab, ca});
            next.push_back({tr.y, bc, ab});
            next.push_back({tr.z, ca, bc});
            next.push_back({ab, bc, ca});
        }
        f = std::move(next);
    }
    ArtRandom rnd(seed);
    // One draw per point moves it along its own radius: `rough` 0.2 scales it between 0.8 and 1.2.
    // The same seed and subdivisions repeat the same shape.
    for (glm::vec3& p : v) p = centre + p * radii * (1.f + rough * (rnd.next() * 2.f - 1.f));
    for (const glm::uvec3& tr : f) tri(v[tr.x], v[tr.y], v[tr.z]);
}

Mesh MeshBuilder::build(std::string_view name) const {
    std::vector<MeshVertex> verts;
    std::vector<std::uint32_t> idx;
    std::vector<SubMesh> subs;
    std::vector<const Group*> order;
    for (const Group& g : groups_) order.push_back(&g);
    // Sorts pointers, so the groups stay untouched and no vertices are copied for ordering.
    std::sort(order.begin(), order.end(), [](const Group* a, const Group* b) { return a->subMesh < b->subMesh; });
    for (const Group* g : order) {
        // Sub-mesh 0 is kept even when empty. With only 0 and 3 filled, 1 and 2 become zero-length
        // entries and 3 keeps its number.
        if (g->vertices.empty() && g->subMesh != 0) continue;
        // Sub-meshes keep their numbers: an empty one in between still takes its slot.
        while (static_cast<int>(subs.size()) < g->subMesh) subs.push_back({static_cast<std::uint32_t>(idx.size()), 0});
        SubMesh sm{static_cast<std::uint32_t>(idx.size()), 0};
        for (const MeshVertex& v : g->vertices) {
            idx.push_back(static_cast<std::uint32_t>(verts.size()));
            verts.push_back(v);
        }
        sm.indexCount = static_cast<std::uint32_t>(idx.size()) - sm.firstIndex;
        subs.push_back(sm);
    }
    return Mesh(std::string(name), std::move(verts), std::move(idx), std::move(subs));
}

// Angles are in degrees and glm takes columns, each being where an axis ends up: 90 turns +y to +z
// here, +z to +x in rotateY and +x to +y in rotateZ.
glm::mat3 rotateX(float deg) {
    const float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
    return glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, c, s), glm::vec3(0, -s, c));
}
glm::mat3 rotateY(float deg) {
    const float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
    return glm::mat3(glm::vec3(c, 0, -s), glm::vec3(0, 1, 0), glm::vec3(s, 0, c));
}
glm::mat3 rotateZ(float deg) {
    const float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
    return glm::mat3(glm::vec3(c, s, 0), glm::vec3(-s, c, 0), glm::vec3(0, 0, 1));
}

// A xorshift generator; a state of zero would stay zero. The top 24 bits fit a float exactly, so
// the result is at least 0 and never rounds up to 1.
float ArtRandom::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

}  // namespace rb::art
