#pragma once
// The tables behind art.h: one entry per name, with the function that makes it.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite_atlas.h"

namespace rb::art::detail {

struct MeshEntry {
    std::string_view name;
    std::function<Mesh(std::string_view name)> make;
};
struct ClipEntry {
    std::string_view name;
    std::function<std::shared_ptr<AudioClip>(std::string_view name)> make;
};

std::span<const MeshEntry> meshTable();
std::span<const ClipEntry> clipTable();
struct SpriteEntry {
    std::string_view name;
    std::function<SpriteSource(std::string_view name)> make;
};

std::span<const SpriteEntry> spriteTable();

}  // namespace rb::art::detail
