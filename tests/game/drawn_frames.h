#pragma once
// For the motion that only shows when frames are drawn (wheel spins): while one of these lives,
// a backend that draws nothing but counts as drawing is installed.
#include "platform/render/render_backend.h"

namespace rb::game::test {

class DrawnFrames {
public:
    DrawnFrames() { RenderBackend::install(&backend_); }
    ~DrawnFrames() { RenderBackend::install(nullptr); }
    DrawnFrames(const DrawnFrames&) = delete;
    DrawnFrames& operator=(const DrawnFrames&) = delete;

private:
    struct Backend final : RenderBackend {
        void render(const Engine&, int, int) override {}
        RenderStats stats() const override { return {}; }
        bool readPixels(PixelImage&) override { return false; }
    } backend_;
};

}  // namespace rb::game::test
