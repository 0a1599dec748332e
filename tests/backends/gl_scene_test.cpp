// The 3D pass drawn offscreen and read back: lit surfaces, fog, emission, culling, instancing.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "backends/gl_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/shader_library.h"
#include "platform/render/trail.h"
#include "game/profile/settings.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rb::test {
namespace {

// A unit cube whose faces wind counter-clockwise about their outward normals, as the art does.
std::shared_ptr<const Mesh> cube() {
    // Built on the first call and shared by every box after that; the one-draw test below depends
    // on all its renderers holding this same mesh.
    static std::shared_ptr<const Mesh> m = [] {
        std::vector<MeshVertex> v;
        std::vector<std::uint32_t> idx;
        const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const glm::vec3& n : normals) {
            // u only has to be perpendicular to n, so the two y faces take the x axis and the
            // other four take y. With w = n x u, the product u x w gives n back, which makes the
            // corner order below counter-clockwise seen from outside. Swapping the operands of the
            // cross product would turn every face inside out.
            const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 w = glm::cross(n, u);
            const auto base = static_cast<std::uint32_t>(v.size());
            for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
                v.push_back({0.5f * (n + a * u + b * w), n, glm::vec4(1.f)});
            // Corners are not shared between faces, because each face needs its own normal. The
            // triangles 0-1-2 and 0-2-3 wind the same way, and six faces of two make the 12
            // triangles per box that the statistics test counts.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
        }
        return std::make_shared<const Mesh>("cube", std::move(v), std::move(idx));
    }();
    return m;
}

// The camera stays at the origin looking along +z unless a test turns it, so a box of size 2 at z
// = 5 shows its front face at z = 4 in the middle of the picture.
class SceneDraw : public GlScene {
protected:
    void SetUp() override {
        // This has to come first: it makes the platform whose engine creates the objects below.
        open(96, 64);
        GameObject& c = engine().createObject("Camera");
        cam = &c.addComponent<Camera>();
        cam->clearColor = {0.2f, 0.3f, 0.5f, 1.f};
        GameObject& l = engine().createObject("Sun");
        sun = &l.addComponent<Light>();
        l.transform().setLocalEulerAngles({0.f, 0.f, 0.f});  // shining along +z, onto the box's front
    }
    // The cube has unit edges, so size is the edge length. Every box gets a material of its own,
    // and a test can repaint one without touching the others.
    MeshRenderer& box(glm::vec3 pos, float size, glm::vec4 color) {
        GameObject& o = engine().createObject("Box");
        o.transform().setLocalPosition(pos);
        o.transform().setLocalScale(glm::vec3(size));
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = cube();
        r.materials.push_back(Material::create("paint", color));
        return r;
    }
    // Each call draws a new picture without running an engine frame, so a change made to the scene
    // just before it already shows.
    Rgb centre() { return pixelAt(draw(), w / 2, h / 2); }

    Camera* cam = nullptr;
    Light* sun = nullptr;
};

TEST_F(SceneDraw, AnOpaqueBoxCoversTheCentreInItsLitColourAndTheSkyShowsAround) {
    box({0.f, 0.f, 5.f}, 2.f, {0.8f, 0.1f, 0.1f, 1.f});
    PixelImage img = draw();
    const Rgb lit = pixelAt(img, w / 2, h / 2);
    EXPECT_GT(lit.r, 150);
    EXPECT_LT(lit.g, 60);
    EXPECT_LT(lit.b, 60);
    // The clear colour in bytes: 0.2, 0.3 and 0.5 of 255 are 51, 76.5 and 127.5.
    EXPECT_TRUE(near(pixelAt(img, 1, 1), {51, 77, 128}, 4)) << "the corner shows the sky";

    // Turned away from the sun the same face keeps only the sky's light.
    sun->transform().setLocalEulerAngles({0.f, 180.f, 0.f});
    const Rgb shaded = centre();
    EXPECT_LT(shaded.r, lit.r - 60);
    EXPECT_GT(shaded.r, 20) << "ambient light still reaches it";
}

TEST_F(SceneDraw, FogGreysASurfaceWithDistanceUntilOnlyTheFogShows) {
    cam->fog = true;
    cam->fogColor = {0.5f, 0.5f, 0.5f, 1.f};
    cam->fogStart = 0.f;
    cam->fogEnd = 100.f;
    const glm::vec4 green{0.1f, 0.8f, 0.1f, 1.f};
    // The box's front face stands at 4, then 48, then 130, the last beyond fogEnd. It grows as it
    // recedes (2/4, 24/48, 60/130) to keep about the same size on screen.
    auto& r = box({0.f, 0.f, 5.f}, 2.f, green);
    const Rgb nearBox = centre();
    r.transform().setLocalPosition({0.f, 0.f, 60.f});
    r.transform().setLocalScale(glm::vec3(24.f));
    const Rgb farBox = centre();
    r.transform().setLocalPosition({0.f, 0.f, 160.f});
    r.transform().setLocalScale(glm::vec3(60.f));
    const Rgb hidden = centre();

    // Distance from the fog's 0.5, which is 128 in bytes; 0 is pure fog. Blue is left out since
    // the paint has as much of it as red.
    auto greyness = [](Rgb c) { return std::abs(c.g - 128) + std::abs(c.r - 128); };
    EXPECT_GT(nearBox.g, nearBox.r + 80);
    EXPECT_LT(greyness(farBox), greyness(nearBox));
    EXPECT_TRUE(near(hidden, {128, 128, 128}, 3)) << hidden.r << " " << hidden.g << " " << hidden.b;
}

TEST_F(SceneDraw, TheEmissionKeywordBrightensAMaterial) {
    auto& r = box({0.f, 0.f, 5.f}, 2.f, {0.3f, 0.05f, 0.05f, 1.f});
    // With the sun behind it the face is dark, which leaves room below 255 for the emission's 0.6
    // of red (153) to show in full.
    sun->transform().setLocalEulerAngles({0.f, 180.f, 0.f});
    const Rgb plain = centre();
    r.material()->emissionColor = {0.6f, 0.1f, 0.f, 1.f};
    const Rgb off = centre();
    r.material()->enableKeyword("_EMISSION");
    const Rgb on = centre();
    EXPECT_EQ(off.sum(), plain.sum()) << "an emission colour without the keyword adds nothing";
    EXPECT_GT(on.r, plain.r + 120);
}

TEST_F(SceneDraw, FacesAreSeenFromOutsideOnly) {
    auto& r = box({0.f, 0.f, 0.f}, 4.f, {0.9f, 0.9f, 0.1f, 1.f});  // around the camera
    EXPECT_TRUE(near(centre(), {51, 77, 128}, 4)) << "from inside, the box's faces turn their backs";
    r.transform().setLocalPosition({0.f, 0.f, 6.f});
    EXPECT_GT(centre().g, 150);
}

TEST_F(SceneDraw, RenderersOfOneMeshShareOneDrawWhateverTheirMaterials) {
    // Five rows of boxes from x = -10 to 9.5, far enough away that all forty are in view; one
    // culled box would change the counts below.
    for (int i = 0; i < 40; ++i)
        box({-10.f + 0.5f * i, (i % 5) - 2.f, 20.f}, 0.4f, {0.1f * (i % 10), 0.5f, 0.5f, 1.f});
    draw();
    const RenderStats s = backend()->stats();
    EXPECT_EQ(s.instances, 40);
    EXPECT_EQ(s.triangles, 40 * 12 + 1);  // the boxes and the sky
    // One draw for all forty boxes, though each has its own material, and one for the sky.
    EXPECT_EQ(s.drawCalls, 2);
}

TEST_F(SceneDraw, RenderersBehindTheCameraAreNotDrawn) {
    box({0.f, 0.f, 5.f}, 1.f, glm::vec4(1.f));
    box({0.f, 0.f, -5.f}, 1.f, glm::vec4(1.f));
    // This one is level with the first but far off to the side, so it is the edge of the view that
    // leaves it out.
    box({200.f, 0.f, 5.f}, 1.f, glm::vec4(1.f));
    draw();
    EXPECT_EQ(backend()->stats().instances, 1);
}

// Stood on end, a window keeps what a 4:3 screen shows across and sees more above and below;
// wider than 4:3 it keeps its height of view.
TEST_F(SceneDraw, AWindowNarrowerThanFourByThreeStillShowsWhatFourByThreeShowsAcross) {
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.f}, green{0.1f, 0.9f, 0.1f, 1.f};
    // Just inside a 4:3 view's sides, 10 m ahead: its half width there is 10 tan 30° 4/3 = 7.7 m.
    box({-6.6f, 0.f, 10.f}, 1.6f, red);
    box({6.6f, 0.f, 10.f}, 1.6f, green);
    auto seen = [](const PixelImage& img, bool wantRed) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Rgb c = pixelAt(img, x, y);
                n += wantRed ? (c.r > 120 && c.g < 60) : (c.g > 120 && c.r < 60);
            }
        return n;
    };
    for (auto [width, height] : {std::pair{64, 48}, std::pair{40, 80}, std::pair{30, 90}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        resize(width, height);
        const PixelImage img = draw();
        EXPECT_GT(seen(img, true), 0) << "the left box";
        EXPECT_GT(seen(img, false), 0) << "the right box";
    }
    // A box 2 m high, its front 4 m away, fills 2 / (2 * 4 tan 30°) = 43 % of the view's height.
    resize(96, 54);
    box({0.f, 0.f, 5.f}, 2.f, red);
    const PixelImage wide = draw();
    int rows = 0;
    for (int y = 0; y < wide.height; ++y) rows += pixelAt(wide, 48, y).r > 120 && pixelAt(wide, 48, y).g < 60;
    EXPECT_NEAR(rows, 0.433 * 54, 1.5);
}


// A car at 60 m/s moves 1.2 m a physics step, and at 60 frames a second one frame in six has no
// step. Drawn between its last two steps it moves the same on every frame; a camera following it
// from outside is drawn with it, so the car holds still on screen while the road glides past.
class SteppedMotion : public GlScene {
protected:
    struct Chase : Component {
        Handle<GameObject> target;
        void lateUpdate() override { transform().setPosition(target->transform().position() + glm::vec3(0, 0, -10)); }
    };

    void SetUp() override {
        open(192, 96, [](PhysicsWorld&) {});
        GameObject& c = engine().createObject("Camera");
        cam = &c.addComponent<Camera>();
        cam->clearColor = {0.2f, 0.3f, 0.5f, 1.f};
        GameObject& car = engine().createObject("Car");
        car.transform().setPosition({-6.f, 0.f, 10.f});
        car.addComponent<BoxCollider>(glm::vec3(1.f));
        body = &car.addComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setVelocity({60.f, 0.f, 0.f});
        // The paint is on a child, as a car's body is under its root.
        glow(engine().createObject("Paint", &car.transform()), {1.f, 0.1f, 0.1f, 1.f});
    }
    void glow(GameObject& o, glm::vec4 color) {
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = cube();
        auto mat = Material::create("glow", glm::vec4(glm::vec3(color) * 0.2f, 1.f));
        mat->emissionColor = color;
        mat->enableKeyword("_EMISSION");
        r.materials.push_back(mat);
    }
    // Every move within a pixel or so of the mean (the edges of a box land on whole pixels); a
    // frame without a step would show no move at all, the next a double one.
    static void expectEven(const std::vector<float>& moves, const char* what) {
        float mean = 0.f;
        for (float m : moves) mean += m / static_cast<float>(moves.size());
        const auto [least, most] = std::minmax_element(moves.begin(), moves.end());
        EXPECT_GT(mean, 2.f) << what;
        EXPECT_GT(*least, 0.6f * mean) << what << " moved least " << *least << ", on average " << mean;
        EXPECT_LT(*most, 1.4f * mean) << what << " moved most " << *most << ", on average " << mean;
    }
    // Mean column of the pixels that `is` picks; -1 when none.
    template <class F>
    float column(const PixelImage& img, F is) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (is(pixelAt(img, x, y))) {
                    sum += x;
                    ++n;
                }
        return n ? static_cast<float>(sum / n) : -1.f;
    }
    static bool red(Rgb c) { return c.r > 150 && c.g < 100; }
    static bool green(Rgb c) { return c.g > 150 && c.r < 100; }

    Camera* cam = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(SteppedMotion, ABodyIsDrawnMovingEvenlyOnFramesWithAndWithoutAStep) {
    std::vector<float> moves;
    float last = -1.f;
    for (int frame = 0; frame < 10; ++frame) {
        step(1);
        const float x = column(draw(), red);
        ASSERT_GE(x, 0.f) << "frame " << frame;
        if (frame >= 2) moves.push_back(x - last);
        last = x;
    }
    expectEven(moves, "the car");
}

TEST_F(SteppedMotion, AFollowingCameraKeepsTheCarStillAndTheWorldGlides) {
    cam->gameObject().addComponent<Chase>().target = &body->gameObject();
    cam->follows = &body->gameObject();
    // A sign over the road ahead.
    GameObject& post = engine().createObject("Sign");
    post.transform().setPosition({6.f, 4.f, 30.f});
    post.transform().setLocalScale(glm::vec3(3.f));
    glow(post, {0.1f, 1.f, 0.1f, 1.f});
    std::vector<float> car, glide;
    float last = -1.f;
    for (int frame = 0; frame < 12; ++frame) {
        step(1);
        const PixelImage img = draw();
        if (frame < 2) continue;
        car.push_back(column(img, red));
        const float x = column(img, green);
        ASSERT_GE(x, 0.f) << "frame " << frame;
        if (last >= 0.f) glide.push_back(last - x);
        last = x;
    }
    const auto [left, right] = std::minmax_element(car.begin(), car.end());
    EXPECT_LT(*right - *left, 0.25f) << "the car moved on screen";
    expectEven(glide, "the world");

    // Placed somewhere else, the car and its view are there at once.
    body->transform().setPosition({100.f, 0.f, 10.f});
    engine().runFrame(1 / 60.f);  // the chase puts the camera behind it
    const PixelImage img = draw();
    EXPECT_NEAR(column(img, red), car.front(), 0.25f);
}
}  // namespace
}  // namespace rb::test
namespace rb::test {
namespace {
TEST_F(SceneDraw, TheSkyRunsFromTheFogAtTheHorizonToTheSkyColourAbove) {
    cam->fog = true;
    cam->fogColor = {0.8f, 0.8f, 0.8f, 1.f};
    cam->clearColor = {0.1f, 0.3f, 0.9f, 1.f};
    cam->transform().setLocalEulerAngles({-60.f, 0.f, 0.f});  // looking up
    const Rgb up = centre();
    cam->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
    const Rgb level = centre();
    EXPECT_TRUE(near(up, {26, 77, 230}, 6)) << up.r << " " << up.g << " " << up.b;
    EXPECT_TRUE(near(level, {204, 204, 204}, 6)) << level.r << " " << level.g << " " << level.b;
}
}  // namespace
}  // namespace rb::test
namespace rb::test {
namespace {
TEST_F(SceneDraw, ListedShaderVariantsAreBuiltBeforeTheyAreDrawnAndUnknownOnesAreNamed) {
    draw();
    const std::size_t before = backend()->compiledPrograms();
    ScopedLogCapture log;
    // A variant nothing here draws (glowing particles in fog), and a shader there is none of.
    ShaderLibrary::warmUp({{"Roadblaze/Particles", {"_EMISSION", "FOG"}}, {"Roadblaze/Chrome", {}}});
    draw();
    EXPECT_EQ(backend()->compiledPrograms(), before + 1);
    EXPECT_TRUE(log->contains("No shader \"Roadblaze/Chrome\" to prepare"));
    draw();
    EXPECT_EQ(log->count("No shader \"Roadblaze/Chrome\" to prepare"), 1) << "named once";
}
// A program built on first use stalls that frame (on a phone for tens of milliseconds): the list
// the game ships must prepare every program a run or the menu draws, in fog and out of it.
TEST_F(SceneDraw, TheShippedShaderListPreparesEveryProgramTheScenesDraw) {
    const auto shipped = game::loadShaderVariants(RB_SOURCE_DATA_DIR);
    ASSERT_TRUE(shipped.has_value());
    const std::vector<ShaderVariantKey> saved = ShaderLibrary::warmed();
    ShaderLibrary::clear();
    for (const auto& v : *shipped) ShaderLibrary::warmUp({{v.shader, v.keywords}});
    // A renderer of its own, so what other tests drew does not count as prepared.
    GlRenderBackend own(GlRenderOptions{&GlOffscreen::proc, {}});
    cam->setEnabled(false);
    own.render(engine(), w, h);  // no camera: only the list is built
    const std::size_t prepared = own.compiledPrograms();

    cam->setEnabled(true);
    cam->fog = true;
    cam->fogEnd = 200.f;
    box({-1.f, 0.f, 10.f}, 1.f, {0.8f, 0.2f, 0.2f, 1.f});
    box({1.f, 0.f, 10.f}, 1.f, {0.2f, 0.8f, 0.2f, 1.f}).materials[0]->enableKeyword("_EMISSION");
    auto car = std::make_shared<Mesh>("car", cube()->vertices(), cube()->indices());
    car->setCastsBlobShadow(true);
    GameObject& c = engine().createObject("Car");
    c.transform().setLocalPosition({0.f, -1.f, 12.f});
    c.addComponent<MeshRenderer>().mesh = car;
    GameObject& marks = engine().createObject("Marks");
    auto& trail = marks.addComponent<Trail>();
    trail.time = 5.f;
    for (bool glow : {true, false}) {
        GameObject& fx = engine().createObject(glow ? "Flames" : "Smoke");
        fx.transform().setLocalPosition({glow ? -0.5f : 0.5f, 1.f, 10.f});
        fx.addComponent<Particles>().additive = glow;
    }
    int calls = 0;
    for (int frame = 0; frame < 16; ++frame) {
        cam->fog = frame < 8;
        marks.transform().setLocalPosition({-2.f + 0.25f * static_cast<float>(frame % 8), -1.f, 9.f});
        step();
        own.render(engine(), w, h);
        calls = std::max(calls, own.stats().drawCalls);
    }
    // Lit, lit and emissive, sky, shadow, tyre marks, glowing and covering particles.
    EXPECT_GE(calls, 7) << "every kind of drawing was on screen";
    EXPECT_EQ(own.compiledPrograms(), prepared) << "a program was built on first use";

    ShaderLibrary::clear();
    ShaderLibrary::warmUp(saved);
}

// A car moves in physics steps of 0.02 s, and at 60 frames a second every sixth frame has none.
// The flames it leaves behind must trail as far on that frame as on the others, not collapse
// onto the exhaust and stretch out again.
TEST_F(SceneDraw, AWorldSpaceTrailKeepsItsLengthBehindAnEmitterMovingInPhysicsSteps) {
    open(192, 96);
    GameObject& c = engine().createObject("Camera");
    c.addComponent<Camera>().clearColor = {0.2f, 0.3f, 0.5f, 1.f};
    GameObject& exhaust = engine().createObject("Exhaust");
    exhaust.transform().setLocalPosition({2.f, 0.f, 20.f});
    auto& fx = exhaust.addComponent<Particles>();
    fx.color = glm::vec4(1.f);
    fx.speed = 0.f;
    fx.lifetime = 0.3f;
    fx.rate = 120.f;
    fx.size = fx.endSize = 0.6f;
    auto trailColumns = [&] {
        const PixelImage img = draw();
        int lit = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (pixelAt(img, x, y).r > 150) {
                    ++lit;
                    break;
                }
        return lit;
    };
    std::vector<int> spans;
    for (int frame = 0; frame < 24; ++frame) {
        if (frame % 6 != 5) exhaust.transform().setLocalPosition(exhaust.transform().localPosition() + glm::vec3(0.6f, 0.f, 0.f));
        step(1);
        const int span = trailColumns();
        if (frame >= 12) spans.push_back(span);  // once the trail has grown to its length
    }
    const auto [shortest, longest] = std::minmax_element(spans.begin(), spans.end());
    EXPECT_GT(*shortest, 15) << "the trail runs behind the exhaust";
    EXPECT_LE(*longest - *shortest, 4) << "shortest " << *shortest << ", longest " << *longest;
}
// A pickup's burst throws its sparks out in a tenth of a second; they are seen flying and fading
// for their lifetime after that, not gone the moment the burst stops emitting.
TEST_F(SceneDraw, ABurstsParticlesFadeOutOverTheirLifetimeAfterItStopsEmitting) {
    open(96, 96);
    GameObject& c = engine().createObject("Camera");
    c.addComponent<Camera>().clearColor = {0.f, 0.f, 0.f, 1.f};
    GameObject& spot = engine().createObject("Burst");
    spot.transform().setLocalPosition({0.f, 0.f, 10.f});
    auto& fx = spot.addComponent<Particles>();
    fx.loop = false;
    fx.duration = 0.1f;
    fx.rate = 120.f;
    fx.lifetime = 0.5f;
    fx.speed = 0.5f;
    fx.size = fx.endSize = 1.f;
    fx.color = {1.f, 1.f, 1.f, 0.1f};  // faint, so that the sparks piled up show their fading
    auto brightest = [&] {
        const PixelImage img = draw();
        int best = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) best = std::max(best, static_cast<int>(pixelAt(img, x, y).r));
        return best;
    };
    fx.play();
    std::vector<int> seen;
    for (int frame = 1; frame <= 42; ++frame) {  // 0.7 s at 60 frames a second
        step(1);
        seen.push_back(brightest());
    }
    // Frames 12, 24 and 33: 0.2, 0.4 and 0.55 s, after the 0.1 s of emission.
    EXPECT_GT(seen[11], 60) << "a tenth of a second after the burst";
    EXPECT_GT(seen[23], 10) << "fading";
    EXPECT_LT(seen[23], seen[11]);
    EXPECT_EQ(seen[41], 0) << "all faded after duration and lifetime";
}
}  // namespace
}  // namespace rb::test
