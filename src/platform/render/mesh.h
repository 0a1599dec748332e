#pragma once
// Geometry made by the art layer: triangles with a normal and a colour per vertex (flat shading
// repeats a corner once per face), split into sub-meshes that take one material each. A mesh
// never changes once made, so renderers share it and the GPU keeps one copy, found by id().
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rb {

struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec4 color{1.f};  // multiplied with the material's colour
};

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    // Without sub-meshes the whole index list is one. Throws std::invalid_argument for an index
    // past the vertices or a sub-mesh past the indices.
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
         std::vector<SubMesh> subMeshes = {});

    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }  // unique in the process
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    glm::vec3 boundsMin() const { return min_; }
    glm::vec3 boundsMax() const { return max_; }

    // Vehicles: the renderer lays a soft shadow on the ground under the mesh's footprint. Set by
    // the art layer before the mesh is shared.
    bool castsBlobShadow() const { return blobShadow_; }
    void setCastsBlobShadow(bool on) { blobShadow_ = on; }

private:
    std::string name_;
    std::uint64_t id_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    glm::vec3 min_{0.f}, max_{0.f};
    bool blobShadow_ = false;
};

}  // namespace rb
