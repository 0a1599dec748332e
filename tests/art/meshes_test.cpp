// The meshes made in code: every name has a clean, outward-facing shape; the five cars differ and
// fit the boxes the car is driven with; traffic fits its kinds; a name with no art says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "art/art.h"
#include "platform/core/log.h"

namespace rb::art {
namespace {

TEST(Meshes, EveryNameIsAClosedLookingShapeThatFacesOutwards) {
    for (std::string_view name : meshNames()) {
        SCOPED_TRACE(std::string(name));
        auto m = mesh(name);
        ASSERT_TRUE(m);
        ASSERT_GT(m->triangleCount(), 0u);
        const glm::vec3 centre = 0.5f * (m->boundsMin() + m->boundsMax());
        // Summed over the faces, area times how far the normal points away from the middle: a
        // mesh turned inside out (or wound the wrong way) comes out negative.
        double outward = 0;
        const auto& v = m->vertices();
        const auto& idx = m->indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            const glm::vec3 cr = glm::cross(b - a, c - a);
            ASSERT_TRUE(std::isfinite(cr.x) && std::isfinite(cr.y) && std::isfinite(cr.z));
            ASSERT_NEAR(glm::length(v[idx[i]].normal), 1.f, 1e-3f);
            // The stored normal is the face's own, from its winding: flat shading.
            if (glm::length(cr) > 1e-7f) {
                ASSERT_GT(glm::dot(glm::normalize(cr), v[idx[i]].normal), 0.999f);
                outward += glm::dot(cr, (a + b + c) / 3.f - centre);
            }
        }
        if (m->boundsMax().y - m->boundsMin().y < 1e-3f) {
            // A flat piece (a floor, a line on the road) is seen from above.
            for (const MeshVertex& mv : v) EXPECT_GT(mv.normal.y, 0.99f);
        } else {
            EXPECT_GT(outward, 0.0);
        }
    }
}

TEST(Meshes, TheFiveCarsHaveTheirOwnShapesInsideTheCarsBoxes) {
    std::set<std::pair<std::size_t, int>> shapes;
    for (int i = 0; i < 5; ++i) {
        auto m = mesh("car_" + std::to_string(i));
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->castsBlobShadow());
        const glm::vec3 lo = m->boundsMin(), hi = m->boundsMax();
        // The drawn car stands on its origin within the 2 x 1.4 x 4.4 m body box (and its wing).
        EXPECT_NEAR(lo.y, 0.2f, 0.1f) << i;
        EXPECT_LE(hi.x - lo.x, 2.05f) << i;
        EXPECT_LE(hi.z - lo.z, 4.8f) << i;
        EXPECT_LE(hi.y, 1.5f) << i;
        shapes.insert({m->triangleCount(), static_cast<int>(std::lround((hi.y + hi.z - lo.z) * 100.f))});
    }
    EXPECT_EQ(shapes.size(), 5u) << "two cars share a silhouette";
}

// The pieces of a mesh, as the builder laid them: triangles joined through shared corners.
std::vector<std::vector<std::size_t>> piecesOf(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    std::vector<std::size_t> parent(idx.size() / 3);
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::map<std::tuple<float, float, float>, std::size_t> owner;
    for (std::size_t t = 0; t < parent.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = v[idx[3 * t + k]].position;
            auto [it, fresh] = owner.try_emplace({p.x, p.y, p.z}, t);
            if (!fresh) parent[root(t)] = root(it->second);
        }
    std::map<std::size_t, std::vector<std::size_t>> groups;
    for (std::size_t t = 0; t < parent.size(); ++t) groups[root(t)].push_back(t);
    std::vector<std::vector<std::size_t>> out;
    for (auto& [r, g] : groups) out.push_back(std::move(g));
    return out;
}

float distanceToTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) return glm::length(p - a);
    const glm::vec3 nn = glm::normalize(n);
    const glm::vec3 q = p - glm::dot(p - a, nn) * nn;
    const bool inside = glm::dot(glm::cross(b - a, q - a), n) >= 0 && glm::dot(glm::cross(c - b, q - b), n) >= 0 &&
                        glm::dot(glm::cross(a - c, q - c), n) >= 0;
    if (inside) return std::abs(glm::dot(p - a, nn));
    auto toEdge = [&](glm::vec3 e0, glm::vec3 e1) {
        const float t = std::clamp(glm::dot(p - e0, e1 - e0) / glm::dot(e1 - e0, e1 - e0), 0.f, 1.f);
        return glm::length(p - (e0 + t * (e1 - e0)));
    };
    return std::min({toEdge(a, b), toEdge(b, c), toEdge(c, a)});
}

// Whether a ray straight up from `p` crosses the triangle.
bool upwardHits(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 d{0.f, 1.f, 0.f}, e1 = b - a, e2 = c - a, h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    if (std::abs(det) < 1e-9f) return false;
    const glm::vec3 s = p - a;
    const float u = glm::dot(s, h) / det;
    const glm::vec3 q = glm::cross(s, e1);
    const float w = glm::dot(d, q) / det;
    return u >= 0 && w >= 0 && u + w <= 1 && glm::dot(e2, q) / det > 0;
}

// No part of a vehicle floats: every piece (a wing, its struts, a scoop, a lamp) touches the body
// or a piece that does, or sinks into it.
TEST(Meshes, EveryPartOfAVehicleHoldsOnToItsBody) {
    for (std::string_view name : {"car_0", "car_1", "car_2", "car_3", "car_4", "traffic_car", "traffic_van",
                                  "traffic_truck", "traffic_bus"}) {
        SCOPED_TRACE(std::string(name));
        auto m = mesh(name);
        ASSERT_TRUE(m);
        const auto& v = m->vertices();
        const auto& idx = m->indices();
        const auto pieces = piecesOf(*m);
        auto corner = [&](std::size_t t, int k) { return v[idx[3 * t + k]].position; };
        // a holds on to b: a corner of a within 2 cm of b's surface, or inside b.
        auto holds = [&](const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
            for (std::size_t ta : a)
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3 p = corner(ta, k);
                    int crossings = 0;
                    for (std::size_t tb : b) {
                        if (distanceToTriangle(p, corner(tb, 0), corner(tb, 1), corner(tb, 2)) < 0.02f) return true;
                        crossings += upwardHits(p, corner(tb, 0), corner(tb, 1), corner(tb, 2));
                    }
                    if (crossings % 2 == 1) return true;
                }
            return false;
        };
        std::size_t body = 0;
        for (std::size_t i = 1; i < pieces.size(); ++i)
            if (pieces[i].size() > pieces[body].size()) body = i;
        std::vector<bool> held(pieces.size(), false);
        held[body] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < pieces.size(); ++i)
                for (std::size_t j = 0; j < pieces.size() && !held[i]; ++j)
                    if (held[j] && (holds(pieces[i], pieces[j]) || holds(pieces[j], pieces[i]))) held[i] = grew = true;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (held[i]) continue;
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (std::size_t t : pieces[i])
                for (int k = 0; k < 3; ++k) lo = glm::min(lo, corner(t, k)), hi = glm::max(hi, corner(t, k));
            ADD_FAILURE() << "a piece from (" << lo.x << ", " << lo.y << ", " << lo.z << ") to (" << hi.x << ", " << hi.y
                          << ", " << hi.z << ") floats";
        }
    }
}

TEST(Meshes, TrafficFitsTheSizesItIsDrivenWith) {
    struct Kind {
        const char* name;
        glm::vec3 size;
    };
    for (const Kind& k : {Kind{"traffic_car", {2.f, 1.5f, 4.4f}}, Kind{"traffic_van", {2.2f, 2.2f, 5.2f}},
                          Kind{"traffic_truck", {2.5f, 3.2f, 9.f}}, Kind{"traffic_bus", {2.6f, 3.3f, 11.f}}}) {
        auto m = mesh(k.name);
        ASSERT_TRUE(m);
        // Across and along from end to end; up from the road (the wheels fill in below the body).
        glm::vec3 extent = m->boundsMax() - m->boundsMin();
        extent.y = m->boundsMax().y;
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(extent[a], k.size[a] + 0.05f) << k.name << " axis " << a;
            EXPECT_GE(extent[a], k.size[a] * 0.85f) << k.name << " axis " << a;
        }
        EXPECT_TRUE(m->castsBlobShadow()) << k.name;
    }
}

TEST(Meshes, ANameWithNoArtIsAnErrorLineAndNoMesh) {
    ScopedLogCapture log;
    EXPECT_EQ(mesh("no_such_mesh"), nullptr);
    EXPECT_TRUE(log->contains("No art for mesh \"no_such_mesh\""));
    EXPECT_EQ(sprite("no_such_sprite"), "no_such_sprite");
    EXPECT_TRUE(log->contains("No art for sprite \"no_such_sprite\""));
    EXPECT_TRUE(spriteImage("no_such_sprite").empty());
}

TEST(Sprites, EverySpriteIsPaintedAndPackedIntoOneAtlas) {
    auto atlas = spriteAtlas();
    ASSERT_TRUE(atlas);
    for (std::string_view name : spriteNames()) {
        SCOPED_TRACE(std::string(name));
        const SpriteFrame* f = atlas->find(name);
        ASSERT_NE(f, nullptr);
        EXPECT_GE(f->x, SpriteAtlas::kMargin);
        EXPECT_LE(f->x + f->width, atlas->page().width);
        EXPECT_LE(f->y + f->height, atlas->page().height);
        EXPECT_LE(f->border.x + f->border.z, static_cast<float>(f->width));
        EXPECT_LE(f->border.y + f->border.w, static_cast<float>(f->height));
        int opaque = 0;
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) opaque += atlas->page().at(f->x + x, f->y + y)[3] > 200;
        EXPECT_GT(opaque, f->width * f->height / 20) << "hardly anything painted";
    }
    // The plain quads' white corner.
    EXPECT_EQ(atlas->page().at(SpriteAtlas::kWhiteX + 8, SpriteAtlas::kWhiteY + 8)[0], 255);
}

}  // namespace
}  // namespace rb::art
