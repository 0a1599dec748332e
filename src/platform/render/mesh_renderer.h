#pragma once
// Draws a mesh made by the art layer, looked up by name, with one material per sub-mesh.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace rb {

class MeshRenderer : public Component {
public:
    std::string mesh;
    std::vector<std::shared_ptr<Material>> materials;

    // The first material, or null when there is none.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }

    // Renderers that are enabled and active in the hierarchy, in the order they were switched on.
    static const std::vector<MeshRenderer*>& active();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace rb
