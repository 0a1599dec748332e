#pragma once
// Where a frame is drawn. The render model (cameras, renderers, lights, trails, particles, the UI
// canvases) keeps the state; a device backend turns it into pixels. It owns nothing of the window:
// the app makes the GL context current, calls render() at the render step and presents.
#include <memory>
#include <span>

#include "platform/render/pixel_image.h"

namespace rb {

class Engine;
class Mesh;
class SpriteAtlas;

// What drawing the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;           // mesh renderers drawn after culling
    double gpuMilliseconds = 0;  // 0 where the driver cannot measure it; a few frames late
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Clears to the drawn camera's sky, draws its view of every active renderer, then the UI of
    // `engine`'s canvases, into a target of `width` x `height` pixels (the window's drawable,
    // which may be larger than its screen size on high-DPI displays).
    virtual void render(const Engine& engine, int width, int height) = 0;
    virtual RenderStats stats() const = 0;
    // The frame just drawn, rows from the top; false when there is nothing to read.
    virtual bool readPixels(PixelImage& out) = 0;

    // The UI sprites; images name their sprite in it.
    virtual void setSpriteAtlas(std::shared_ptr<const SpriteAtlas>) {}
    // Uploads meshes before their first frame, so that it does not stall.
    virtual void preload(std::span<const std::shared_ptr<const Mesh>>) {}

    // The backend in use; the null backend until one is installed.
    static RenderBackend& current();
    // Null puts the null backend back.
    static void install(RenderBackend* backend);
    // Whether frames are drawn at all (false headless): motion only the eye would see can wait.
    static bool drawing();
};

// Headless: draws nothing.
class NullRenderBackend final : public RenderBackend {
public:
    void render(const Engine&, int, int) override {}
    RenderStats stats() const override { return {}; }
    bool readPixels(PixelImage&) override { return false; }
};

}  // namespace rb
