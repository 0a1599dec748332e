// Every mesh the scenes use, by name. Until each gets its own shape it is a unit box, which the
// scene scales to the object's size.
#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "art/art_tables.h"

namespace rb::art::detail {
namespace {

Mesh unitBox(std::string_view name) {
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;
    const std::array<glm::vec3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face, chosen so the corners wind counter-clockwise seen from outside.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 w = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(v.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
            v.push_back({0.5f * (n + a * u + b * w), n, glm::vec4(1.f)});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    return Mesh(std::string(name), std::move(v), std::move(idx));
}

const MeshEntry kMeshes[] = {
    // Road and its surroundings.
    {"road_six_lanes", unitBox}, {"ground", unitBox}, {"rail", unitBox},
    {"finish_banner", unitBox}, {"checker_strip", unitBox},
    // Props of the four chapters.
    {"lamp_post", unitBox}, {"billboard", unitBox}, {"pine_tree", unitBox}, {"round_tree", unitBox},
    {"cactus", unitBox}, {"rock", unitBox}, {"snowy_pine", unitBox},
    // The player's cars and their parts.
    {"car_0", unitBox}, {"car_1", unitBox}, {"car_2", unitBox}, {"car_3", unitBox}, {"car_4", unitBox},
    {"car_nitro_shell", unitBox}, {"wheel", unitBox}, {"steering_wheel", unitBox}, {"dashboard", unitBox},
    {"light_strip", unitBox},
    // Traffic.
    {"traffic_car", unitBox}, {"traffic_van", unitBox}, {"traffic_truck", unitBox}, {"traffic_bus", unitBox},
    {"glass_box", unitBox},
    // Pickups.
    {"coin", unitBox}, {"nitro_can", unitBox},
    // The menu's showroom.
    {"showroom_floor", unitBox}, {"podium", unitBox}, {"turntable", unitBox},
};

}  // namespace

std::span<const MeshEntry> meshTable() { return kMeshes; }

}  // namespace rb::art::detail
