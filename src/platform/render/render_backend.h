#pragma once
// Where a frame is drawn. The render model (cameras, renderers, lights, trails, particles, the UI
// canvases) keeps the state; a device backend turns it into pixels. It owns nothing of the window:
// the app makes the GL context current, calls render() at the render step and presents.
namespace rb {

// What drawing the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    double gpuMilliseconds = 0;  // 0 where the driver cannot measure it
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws the drawn camera's view of every active renderer, then the UI, into a target of
    // `width` x `height` pixels.
    virtual void render(int width, int height) = 0;
    virtual RenderStats stats() const = 0;

    // The backend in use; the null backend until one is installed.
    static RenderBackend& current();
    // Null puts the null backend back.
    static void install(RenderBackend* backend);
};

// Headless: draws nothing.
class NullRenderBackend final : public RenderBackend {
public:
    void render(int, int) override {}
    RenderStats stats() const override { return {}; }
};

}  // namespace rb
