#pragma once
// Draws a mesh made by the art layer with one material per sub-mesh (the last one repeats).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace rb {

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;  // null draws nothing
    std::vector<std::shared_ptr<Material>> materials;

    // The first material, or null when there is none.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }

    // Renderers that are enabled and active in the hierarchy, in the order they were switched on.
    static const std::vector<MeshRenderer*>& active();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace rb
