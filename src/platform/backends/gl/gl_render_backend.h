#pragma once
// The OpenGL ES 3 renderer: the drawn camera's view of the render model, then the UI. Make a GL
// ES 3 context current (a window's, or an offscreen one) before making one and while using it.
// This header stays free of GL so that the app and tests can hold one.
#include <memory>
#include <string>

#include "platform/render/render_backend.h"

namespace rb {

// Finds GL extension functions (SDL_GL_GetProcAddress, eglGetProcAddress); null: none are used.
using GlProcLoader = void* (*)(const char* name);

struct GlRenderOptions {
    GlProcLoader getProc = nullptr;
    std::string fontPath;  // empty: DejaVu Sans Bold where it is installed
};

class GlRenderBackend final : public RenderBackend {
public:
    // Throws std::runtime_error when a shader does not build or the font cannot be read.
    explicit GlRenderBackend(GlRenderOptions options = {});
    ~GlRenderBackend() override;

    void render(const Engine& engine, int width, int height) override;
    RenderStats stats() const override;
    bool readPixels(PixelImage& out) override;
    void setSpriteAtlas(std::shared_ptr<const SpriteAtlas> atlas) override;
    void preload(std::span<const std::shared_ptr<const Mesh>> meshes) override;

    // Shader programs built so far, warm-up included.
    std::size_t compiledPrograms() const;
    // Meshes on the GPU.
    std::size_t uploadedMeshes() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
