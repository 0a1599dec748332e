#pragma once
// Renders small scenes offscreen (surfaceless EGL: no display needed) and reads the pixels back.
// One GL context and one renderer serve the whole test binary; each test gets a fresh platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/backends/gl/gl_offscreen.h"
#include "platform/backends/gl/gl_render_backend.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/render/pixel_image.h"
#include "platform/ui/screen.h"
#include "stb_image_write.h"

namespace rb::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

inline Rgb pixelAt(const PixelImage& img, int x, int yFromBottom) {
    const std::uint8_t* p = img.at(x, img.height - 1 - yFromBottom);
    return {p[0], p[1], p[2]};
}

inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class GlScene : public ::testing::Test {
protected:
    static GlOffscreen* context() {
        static std::unique_ptr<GlOffscreen> ctx;
        static std::string error;
        if (!ctx && error.empty()) {
            ctx = GlOffscreen::create(64, 64, error);
            if (!ctx && error.empty()) error = "unknown";
        }
        return ctx.get();
    }
    static GlRenderBackend* backend() {
        static std::unique_ptr<GlRenderBackend> b;
        if (!b) b = std::make_unique<GlRenderBackend>(GlRenderOptions{&GlOffscreen::proc, {}});
        return b.get();
    }

    // Sets the target (and the UI screen) to that size; call before building the scene. With
    // `physics`, the engine gets a world set up by it.
    void open(int width, int height, std::function<void(PhysicsWorld&)> physics = {}) {
        GlOffscreen* ctx = context();
        ASSERT_NE(ctx, nullptr) << "no offscreen GL ES 3 context (is Mesa's EGL installed?)";
        ctx->resize(width, height);
        ctx->bind();
        PlatformOptions po;
        po.render = backend();
        po.screenWidth = width;
        po.screenHeight = height;
        if (physics) po.physics = std::move(physics);
        platform.reset();  // the old one puts the screen size back when it goes
        platform = std::make_unique<Platform>(std::move(po));
        w = width;
        h = height;
    }
    void resize(int width, int height) {
        context()->resize(width, height);
        context()->bind();
        Screen::setSize(width, height);
        w = width;
        h = height;
    }
    Engine& engine() { return platform->engine(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().runFrame(1 / 60.f);
    }
    PixelImage draw() {
        backend()->render(engine(), w, h);
        PixelImage img;
        EXPECT_TRUE(backend()->readPixels(img));
        // RB_TEST_PICTURES=DIR keeps every drawn frame as a PNG, to look at.
        if (const char* dir = std::getenv("RB_TEST_PICTURES")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." +
                               (picture.empty() ? std::to_string(pictures++) : picture);
            std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == ' '; }, '_');
            const std::string path = std::string(dir) + "/" + name + ".png";
            stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4);
        }
        return img;
    }

    std::unique_ptr<Platform> platform;
    int w = 0, h = 0;
    int pictures = 0;
    std::string picture;  // names the next picture kept; empty: numbered
};

}  // namespace rb::test
