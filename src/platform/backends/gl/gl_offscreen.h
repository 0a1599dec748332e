#pragma once
// A GL ES 3 context without a window, drawing into a framebuffer of its own: pixel tests and
// benchmarks render and read back through it without a display (Mesa's surfaceless EGL).
#include <memory>
#include <string>

namespace rb {

class GlOffscreen {
public:
    // Null, with the reason in `error`, when no EGL device offers GL ES 3.
    static std::unique_ptr<GlOffscreen> create(int width, int height, std::string& error);
    ~GlOffscreen();
    GlOffscreen(const GlOffscreen&) = delete;
    GlOffscreen& operator=(const GlOffscreen&) = delete;

    // Makes the context current and its framebuffer the target.
    void bind();
    // A new target of that size (the old pixels are lost).
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Waits until everything drawn so far is done (timing a frame needs it).
    void finish();
    // The driver, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string renderer() const;

    static void* proc(const char* name);

private:
    struct Egl;
    GlOffscreen() = default;
    std::unique_ptr<Egl> egl_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace rb
