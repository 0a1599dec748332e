#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace rb {

enum class LightType { Directional, Point, Spot };
// Per-pixel or per-vertex shading; the traffic's small lights are forced to the cheap one.
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.f};
    float intensity = 1.f;
    float range = 10.f;      // point and spot lights
    float spotAngle = 30.f;  // degrees, spot lights
    LightRenderMode renderMode = LightRenderMode::Auto;
    int cullingMask = ~0;  // layers lit; 0 lights nothing

    // Lights that are enabled and active in the hierarchy, in the order they were switched on.
    static const std::vector<Light*>& active();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace rb
