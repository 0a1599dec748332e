#pragma once
// The settings widgets both scenes lay out alike: four volume sliders down the left, the three
// control scheme images on the right. The scene wires them to its settings component.
#include <array>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "scenes/ui_builder.h"

namespace rb::scenes {

inline const glm::vec4 kSettingsCard{0.1f, 0.14f, 0.24f, 1.f};

struct SettingsWidgets {
    Slider* music = nullptr;
    Slider* sfx = nullptr;
    Slider* nos = nullptr;
    Slider* pickups = nullptr;
    // The scheme buttons' images: frames the game tints around a dark face with the label.
    std::array<Image*, 3> schemes{};
    std::array<Button*, 3> schemeButtons{};
};

// Sliders named "Music", "SFX", "Nos", "Pickups"; scheme buttons "ControlSet_0" to "_2".
SettingsWidgets buildSettingsWidgets(UiBuilder& ui, Transform& panel);

}  // namespace rb::scenes
