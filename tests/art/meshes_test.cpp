// The meshes made in code: every name has a clean, outward-facing shape; the five cars differ and
// fit the boxes the car is driven with; traffic fits its kinds; a name with no art says so.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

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
