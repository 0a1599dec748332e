#pragma once
// The renderer's inside, shared by its scene pass and its UI pass.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/gl/gl_api.h"
#include "platform/backends/gl/gl_render_backend.h"
#include "platform/backends/gl/gl_shaders.h"
#include "platform/backends/gl/glyph_atlas.h"
#include "platform/backends/gl/text_layout.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"

namespace rb {

class Camera;
class Image;
class PhysicsWorld;
class Rigidbody;
class Transform;
class Text;
class InputField;

namespace gl {

struct GpuMesh {
    std::uint64_t id = 0;
    std::weak_ptr<const Mesh> source;  // the GPU copy goes when the mesh does
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<SubMesh> subMeshes;
    glm::vec3 center{0.f}, halfSize{0.f};
    bool blobShadow = false;
};

// One mesh renderer's sub-mesh, ready for the instance buffer: affine rows, normal rows,
// colour and emission.
struct Instance {
    glm::vec4 row[3];
    glm::vec3 normal[3];
    glm::vec4 color;
    glm::vec4 emission;
};
static_assert(sizeof(Instance) == 29 * sizeof(float));

struct DrawItem {
    std::uint64_t key;  // sorts opaque before transparent, then by program, mesh and sub-mesh
    std::uint32_t instance;
};

struct ColorVertex {
    glm::vec3 pos;
    glm::vec4 color;
    glm::vec2 uv;
};

struct UiVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    std::uint8_t color[4];
    glm::vec4 params;  // x: 0 sprite, 1 glyph, 2 shine; then per mode
};

// What the UI pass needs of an image (the shine sweep draws a plain one over it).
struct ImageDraw {
    std::string_view sprite;
    bool filled = false;
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.f;
};

struct UiCommand {
    std::uint32_t first = 0, count = 0;  // vertices
    int clip[4] = {0, 0, 0, 0};          // scissor in drawable pixels
};

// A dynamic vertex buffer refilled every frame: orphaned before each upload, so the GPU never
// waits for the CPU to finish with last frame's data.
struct StreamBuffer {
    GLuint id = 0;
    std::size_t capacity = 0;
    void upload(GLenum target, const void* data, std::size_t bytes);
};

struct SceneView {
    const Camera* camera = nullptr;
    glm::mat4 view{1.f}, proj{1.f}, viewProj{1.f};
    glm::vec3 eye{0.f}, forward{0.f, 0.f, 1.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
    glm::vec4 planes[6];
    bool fog = false;
};

}  // namespace gl

struct GlRenderBackend::Impl {
    explicit Impl(const GlRenderOptions& options);
    ~Impl();

    void render(const Engine& engine, int width, int height);

    // Scene.
    gl::GpuMesh* meshSlot(const std::shared_ptr<const Mesh>& mesh, int& slot);
    void upload(const std::shared_ptr<const Mesh>& mesh);
    void sweepMeshes();
    void warmShaders();
    void drawScene(int width, int height);
    void setFrameUniforms(const gl::Program& p);
    void collectInstances();
    void drawInstances(bool transparent);
    void drawSky();
    void drawShadows();
    void drawTrails();
    void drawOnRoad(gl::ShaderKind kind);
    void drawParticles();
    void draw(GLenum mode, GLsizei count, GLsizei instances, bool indexed);
    // Where `t` is drawn instead of where it is: set to the offset of the body that carries it
    // (or of the view, under the drawn camera); false when it is drawn where it is.
    bool offsetOf(const Transform& t, glm::mat4& d);
    bool bodyOffset(const Rigidbody& rb, glm::mat4& d);

    // UI.
    void drawUi(const Engine& engine, int width, int height);
    void uiQuad(glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, const glm::vec4& color, const glm::vec4& params);
    void uiTri(const glm::vec2 p[3], const glm::vec2 uv[3], const glm::vec4& color);
    void uiImage(const gl::ImageDraw& img, const UiElement& e, const glm::vec4& color);
    void uiText(const Text& t, const UiElement& e, bool caret);
    void uiClip(const Rect& clip);
    glm::vec2 spriteUv(int x, int y) const;

    GlRenderOptions options;
    gl::ProgramCache programs;
    std::size_t warmedSeen = 0;

    std::vector<gl::GpuMesh> meshes;
    std::unordered_map<std::uint64_t, int> meshIndex;
    int framesSinceSweep = 0;

    gl::SceneView sv;
    // Bodies move in physics steps and are drawn between their last two poses, the view with
    // the body its camera follows. Null world: this frame draws everything where it is.
    const PhysicsWorld* world = nullptr;
    float stepFraction = 1.f;
    const Transform* viewTransform = nullptr;
    bool viewMoved = false;
    glm::mat4 viewOffset{1.f};
    const Rigidbody* lastBody = nullptr;  // the last body looked at, as a renderer's siblings share it
    bool lastBodyMoved = false;
    glm::mat4 lastBodyOffset{1.f};
    glm::vec3 sunDir{0.3f, 0.8f, -0.4f}, sunColor{0.f};
    glm::vec3 ambientSky{0.5f}, ambientGround{0.3f};
    glm::vec4 skyColor{0.5f, 0.7f, 0.9f, 1.f}, fogColor{0.7f, 0.8f, 0.9f, 1.f};
    glm::vec2 fogRange{0.f, 1000.f};

    std::vector<gl::Instance> instances, sorted;
    std::vector<gl::DrawItem> items;
    struct Shadow {
        glm::vec3 center;
        glm::vec2 ax, az;
    };
    std::vector<Shadow> shadows;
    std::vector<gl::ColorVertex> colorVerts;
    struct Emitter {
        std::uint64_t id;
        glm::vec3 velocity;
        std::int64_t frame;
        glm::vec3 since;        // where the current measuring window began
        float sinceTime = 0.f;  // game time since then
        bool measured = false;  // a whole window has been measured
    };
    std::vector<Emitter> emitters;
    gl::StreamBuffer instanceBuffer, colorBuffer, uiBuffer;
    GLuint colorVao = 0, emptyVao = 0, uiVao = 0;

    // UI resources.
    std::unique_ptr<GlyphAtlas> font;
    std::unique_ptr<TextLayouter> layouter;
    TextLayout textLayout;
    std::shared_ptr<const SpriteAtlas> atlas;
    GLuint spriteTexture = 0, glyphTexture = 0;
    bool atlasDirty = true;
    glm::vec2 atlasSize{1.f};
    std::vector<UiElement> uiElements;
    std::vector<gl::UiVertex> uiVerts;
    std::vector<gl::UiCommand> uiCommands;
    std::vector<const Text*> caretTexts;
    float pixelScale = 1.f;  // drawable pixels per screen pixel
    glm::vec4 uiParams{0.f};
    Rect shineRect;
    int atlasMipLimit = -1;

    // Stats and GPU timing.
    RenderStats current, last;
    bool timerQueries = false;
    PFNGLGENQUERIESEXTPROC genQueries = nullptr;
    PFNGLDELETEQUERIESEXTPROC deleteQueries = nullptr;
    PFNGLBEGINQUERYEXTPROC beginQuery = nullptr;
    PFNGLENDQUERYEXTPROC endQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC queryUiv = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC queryUi64v = nullptr;
    static constexpr int kQueries = 4;
    GLuint queries[kQueries] = {};
    bool queryPending[kQueries] = {};
    int queryNext = 0;
    double gpuMs = 0;

    int frameWidth = 0, frameHeight = 0;
    bool drewFrame = false;
};

}  // namespace rb
