/*
 * Turns the optional variant list into library keys and warms them up in one call; without a list,
 * warmedUp stays 0.
 */
#include "game/menus/pre_load_shader.h"

#include "game/profile/settings.h"
#include "platform/render/shader_library.h"

namespace rb::game {

void PreLoadShader::start() {
    auto variants = loadShaderVariants(dataDir);
    if (!variants) return;
    std::vector<ShaderVariantKey> keys;
    keys.reserve(variants->size());
    for (const auto& v : *variants) keys.push_back({v.shader, v.keywords});
    warmedUp = ShaderLibrary::warmUp(keys);
}

}  // namespace rb::game
