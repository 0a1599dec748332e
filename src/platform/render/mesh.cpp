/*
 * Takes over the caller's lists, checks them, then fills in a default sub-mesh and the bounds.
 */
#include "platform/render/mesh.h"

#include <atomic>
#include <stdexcept>

#include <glm/common.hpp>

namespace rb {
namespace {
// Atomic, so meshes made on different threads get different ids.
std::atomic<std::uint64_t> gNextId{1};
}

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : name_(std::move(name)),
      id_(gNextId++),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      subMeshes_(std::move(subMeshes)) {
    for (std::uint32_t i : indices_)
        if (i >= vertices_.size()) throw std::invalid_argument("mesh \"" + name_ + "\": index past its vertices");
    // The sum is made in size_t: with 64 bits, 4294967295 + 2 stays too large instead of wrapping
    // to 1 and passing.
    for (const SubMesh& s : subMeshes_)
        if (static_cast<std::size_t>(s.firstIndex) + s.indexCount > indices_.size())
            throw std::invalid_argument("mesh \"" + name_ + "\": sub-mesh past its indices");
    if (subMeshes_.empty()) subMeshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
    // Starting from a real vertex keeps the origin out of the box; without vertices both bounds
    // stay zero.
    if (!vertices_.empty()) {
        min_ = max_ = vertices_.front().position;
        for (const MeshVertex& v : vertices_) {
            min_ = glm::min(min_, v.position);
            max_ = glm::max(max_, v.position);
        }
    }
}

}  // namespace rb
