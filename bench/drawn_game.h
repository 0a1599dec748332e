#pragma once
// The game drawn offscreen for the drawing benchmarks: Mesa's surfaceless EGL (no display
// needed), the renderer with every mesh of the art loaded, and a platform that draws through it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/art.h"
#include "game/profile/game_data.h"
#include "game/statics.h"
#include "platform/backends/gl/gl_offscreen.h"
#include "platform/backends/gl/gl_render_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/platform.h"
#include "platform/render/mesh.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::bench {

struct DrawnGame {
    game::GameData data =
        game::GameData::load(RB_SOURCE_DATA_DIR, std::string(RB_SOURCE_DATA_DIR) + "/settings.json");
    std::unique_ptr<GlOffscreen> gl;
    std::unique_ptr<GlRenderBackend> renderer;
    std::unique_ptr<Platform> platform;

    // False, with `error` saying why, where there is no GL ES 3 device.
    bool open(int w, int h, std::string& error) {
        gl = GlOffscreen::create(w, h, error);
        if (!gl) return false;
        Log::clearSinks();
        renderer = std::make_unique<GlRenderBackend>(GlRenderOptions{&GlOffscreen::proc, {}});
        renderer->setSpriteAtlas(art::spriteAtlas());
        std::vector<std::shared_ptr<const Mesh>> meshes;
        for (std::string_view name : art::meshNames()) meshes.push_back(art::mesh(name));
        renderer->preload(meshes);
        game::resetGameStatics();
        PlatformOptions po;
        po.render = renderer.get();
        po.screenWidth = w;
        po.screenHeight = h;
        po.seed = 1;
        po.physics = scenes::configureLayers;
        platform = std::make_unique<Platform>(std::move(po));
        platform->engine().setBuildList(scenes::buildList(data));
        return true;
    }

    ~DrawnGame() {
        platform.reset();
        renderer.reset();
        game::resetGameStatics();
    }
};

}  // namespace rb::bench
