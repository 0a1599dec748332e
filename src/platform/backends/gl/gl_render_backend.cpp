/*
 * Draws a frame of the engine with GL ES 3: the scene of Camera::drawn(), then the UI. render()
 * prepares shaders and timing; drawScene() sets up view, light and GL state, gathers mesh
 * renderers into sorted instance runs, and draws opaque meshes, sky, shadows, trails, transparent
 * meshes and particles in that order. Meshes are uploaded on first use and addressed by slot.
 * offsetOf() shifts whatever rides on a physics body to where that body is drawn. The passes share
 * `sv`, colorVerts and the GL state, so their order matters.
 */
#include "platform/backends/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/gl/gl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/pose.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_library.h"
#include "platform/render/trail.h"

namespace rb {
namespace gl {

// Replaces the whole content and leaves the buffer bound to `target`, which callers rely on.
// Allocating afresh each time lets the driver keep the old storage for draws still in flight
// instead of waiting for them. Growth at least doubles: 5000 bytes into a capacity of 4096 gives
// 8192.
void StreamBuffer::upload(GLenum target, const void* data, std::size_t bytes) {
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace gl

namespace {

using gl::ShaderKind;

// A stable random number in [0, 1) for the n-th value of a particle.
float hash01(std::uint64_t seed, std::uint32_t k, std::uint32_t n) {
    // `k` is shifted by 20 bits so that it does not overlap small values of `n`. The shifts and
    // multiplications spread every input bit, and the top 24 bits divided by 2^24 fit a float
    // exactly, so the result cannot round up to 1.
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(k) << 20) ^ n;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

glm::vec4 plane(const glm::mat4& m, int row, float sign) {
    // Rows of the combined matrix give the clip planes (Gribb and Hartmann).
    glm::vec4 p;
    // glm indexes the column first, so m[c][row] walks along a row. Row 0 with sign +1 gives w + x
    // >= 0, the left plane.
    for (int c = 0; c < 4; ++c) p[c] = m[c][3] + sign * m[c][row];
    // With a normal of unit length, dot(normal, point) + p.w is a distance in world units, which
    // the culling compares with a radius.
    return p / glm::length(glm::vec3(p));
}

// Sort keys hold, from the top, the transparent bit, the emission bit, the mesh slot from bit 16
// up, and the submesh in the low 16 bits. Sorting by key thus puts opaque before transparent and
// brings equal meshes together.
constexpr std::uint64_t kTransparentBit = 1ull << 63;
constexpr std::uint64_t kEmissionBit = 1ull << 62;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

GlRenderBackend::Impl::Impl(const GlRenderOptions& o) : options(o) {
    const std::string fontPath = o.fontPath.empty() ? GlyphAtlas::defaultFontPath() : o.fontPath;
    font = std::make_unique<GlyphAtlas>(fontPath);
    layouter = std::make_unique<TextLayouter>(*font);

    // GL objects are made from here on, so a context must be current when a backend is built.
    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // Rows are taken as 4-byte aligned by default. With one byte per pixel, a page 510 wide would
    // be read as if its rows were 512 bytes apart. The default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->pageWidth(), font->pageHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->distances().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The default minifying filter wants mipmaps; this texture has a single level and would count
    // as incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &spriteTexture);

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &colorVao);
    glBindVertexArray(colorVao);
    // upload() comes before the attribute pointers because each pointer records the buffer bound
    // at that moment. The buffer keeps its id when it grows, so the vertex array stays valid for
    // later uploads.
    colorBuffer.upload(GL_ARRAY_BUFFER, nullptr, 4096);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gl::ColorVertex), reinterpret_cast<void*>(offsetof(gl::ColorVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(gl::ColorVertex), reinterpret_cast<void*>(offsetof(gl::ColorVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(gl::ColorVertex), reinterpret_cast<void*>(offsetof(gl::ColorVertex, uv)));
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    uiBuffer.upload(GL_ARRAY_BUFFER, nullptr, 4096);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(gl::UiVertex), reinterpret_cast<void*>(offsetof(gl::UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(gl::UiVertex), reinterpret_cast<void*>(offsetof(gl::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(gl::UiVertex), reinterpret_cast<void*>(offsetof(gl::UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(gl::UiVertex), reinterpret_cast<void*>(offsetof(gl::UiVertex, params)));
    glBindVertexArray(0);

    // GPU time where the driver offers timer queries.
    if (o.getProc) {
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        bool has = false;
        for (GLint i = 0; i < n && !has; ++i)
            has = std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))),
                              "GL_EXT_disjoint_timer_query") == 0;
        if (has) {
            genQueries = reinterpret_cast<PFNGLGENQUERIESEXTPROC>(o.getProc("glGenQueriesEXT"));
            deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESEXTPROC>(o.getProc("glDeleteQueriesEXT"));
            beginQuery = reinterpret_cast<PFNGLBEGINQUERYEXTPROC>(o.getProc("glBeginQueryEXT"));
            endQuery = reinterpret_cast<PFNGLENDQUERYEXTPROC>(o.getProc("glEndQueryEXT"));
            queryUiv = reinterpret_cast<PFNGLGETQUERYOBJECTUIVEXTPROC>(o.getProc("glGetQueryObjectuivEXT"));
            queryUi64v = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VEXTPROC>(o.getProc("glGetQueryObjectui64vEXT"));
            // Timing needs all six entry points; if one is missing, none of them is called.
            timerQueries = genQueries && deleteQueries && beginQuery && endQuery && queryUiv && queryUi64v;
            if (timerQueries) genQueries(kQueries, queries);
        }
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    programs.get(ShaderKind::UI, 0);  // the boot screen draws before anything is warmed
    // An empty atlas stands in until setSpriteAtlas() is called, which likewise turns null into an
    // empty one, so `atlas` is not null after set-up.
    atlas = std::make_shared<SpriteAtlas>(SpriteAtlas::pack({}));
}

GlRenderBackend::Impl::~Impl() {
    // Deleting needs the context that made these objects to be current, so the backend must be
    // destroyed before its context.
    for (gl::GpuMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (gl::StreamBuffer* b : {&instanceBuffer, &colorBuffer, &uiBuffer})
        if (b->id) glDeleteBuffers(1, &b->id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &colorVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteTextures(1, &spriteTexture);
    glDeleteTextures(1, &glyphTexture);
    // Without timer support the queries were not made and the function pointer may be null.
    if (timerQueries) deleteQueries(kQueries, queries);
}

GlRenderBackend::GlRenderBackend(GlRenderOptions options) : impl_(std::make_unique<Impl>(options)) {}
GlRenderBackend::~GlRenderBackend() = default;

void GlRenderBackend::render(const Engine& engine, int width, int height) { impl_->render(engine, width, height); }
RenderStats GlRenderBackend::stats() const { return impl_->last; }
std::size_t GlRenderBackend::compiledPrograms() const { return impl_->programs.size(); }
std::size_t GlRenderBackend::uploadedMeshes() const { return impl_->meshes.size(); }

void GlRenderBackend::setSpriteAtlas(std::shared_ptr<const SpriteAtlas> atlas) {
    if (!atlas) atlas = std::make_shared<SpriteAtlas>(SpriteAtlas::pack({}));
    impl_->atlas = std::move(atlas);
    // No texture is uploaded here; the flag only marks the new atlas as not yet taken over.
    impl_->atlasDirty = true;
}

// Uploads ahead of the first draw so that no frame has to pay for it. Null entries are skipped,
// and a mesh already uploaded costs one lookup.
void GlRenderBackend::preload(std::span<const std::shared_ptr<const Mesh>> meshes) {
    for (const auto& m : meshes)
        if (m) impl_->upload(m);
}

bool GlRenderBackend::readPixels(PixelImage& out) {
    Impl& d = *impl_;
    // Before the first finished render() there is no frame size to read back. The pixels come from
    // whatever framebuffer is bound for reading now.
    if (!d.drewFrame || d.frameWidth <= 0 || d.frameHeight <= 0) return false;
    out = PixelImage(d.frameWidth, d.frameHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.frameWidth, d.frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first.
    const std::size_t row = static_cast<std::size_t>(d.frameWidth) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < d.frameHeight / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = out.rgba.data() + row * static_cast<std::size_t>(d.frameHeight - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Every fourth byte is alpha; the image comes out opaque whatever the draws left in that
    // channel.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Meshes

void GlRenderBackend::Impl::upload(const std::shared_ptr<const Mesh>& mesh) {
    // A mesh is copied once per id, so vertices changed later under the same id would not reach
    // the GPU.
    if (meshIndex.count(mesh->id())) return;
    gl::GpuMesh g;
    g.id = mesh->id();
    // Does not keep the mesh alive: sweepMeshes() asks whether `source` has expired and then frees
    // the GPU copy.
    g.source = mesh;
    g.subMeshes = mesh->subMeshes();
    // Middle and half extent of the bounding box. From -1 to 3 on an axis gives centre 1 and half
    // size 2.
    g.center = 0.5f * (mesh->boundsMin() + mesh->boundsMax());
    g.halfSize = 0.5f * (mesh->boundsMax() - mesh->boundsMin());
    g.blobShadow = mesh->castsBlobShadow();
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glGenBuffers(1, &g.ibo);
    // The vertex array records this binding, so it must happen while g.vao is bound. That is why
    // drawInstances() binds no index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    // The instance attributes point into the per-frame instance buffer when drawn.
    for (GLuint a = 3; a <= 10; ++a) {
        // Attributes 3 to 5 are the matrix rows, 6 to 8 the normal matrix, 9 the colour and 10 the
        // emission. The divisor of 1 makes them advance once per instance, not per vertex.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // The slot is the index the mesh is about to get, so this must come before the push_back.
    meshIndex.emplace(g.id, static_cast<int>(meshes.size()));
    meshes.push_back(std::move(g));
}

// Uploads a mesh on its first sight. The returned pointer goes into the `meshes` vector and may
// dangle after the next upload; the slot number stays good until sweepMeshes() renumbers.
gl::GpuMesh* GlRenderBackend::Impl::meshSlot(const std::shared_ptr<const Mesh>& mesh, int& slot) {
    auto it = meshIndex.find(mesh->id());
    if (it == meshIndex.end()) {
        upload(mesh);
        it = meshIndex.find(mesh->id());
    }
    slot = it->second;
    return &meshes[static_cast<std::size_t>(slot)];
}

void GlRenderBackend::Impl::sweepMeshes() {
    // Meshes made for one scene (none today: the art is kept for the process) free their copy.
    bool any = false;
    for (const gl::GpuMesh& m : meshes) any |= m.source.expired();
    // With nothing expired, the slots and the index stay as they are.
    if (!any) return;
    std::vector<gl::GpuMesh> keep;
    // Dropping a mesh moves later ones down, so the index is rebuilt. If slot 1 of 0, 1, 2 has
    // expired, the mesh in slot 2 moves to 1.
    meshIndex.clear();
    for (gl::GpuMesh& m : meshes) {
        if (m.source.expired()) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            continue;
        }
        meshIndex.emplace(m.id, static_cast<int>(keep.size()));
        keep.push_back(std::move(m));
    }
    meshes = std::move(keep);
}

void GlRenderBackend::Impl::warmShaders() {
    // warmedSeen counts the entries already dealt with, so only new ones are prepared. An unknown
    // shader is counted too and so does not warn again every frame.
    const auto& list = ShaderLibrary::warmed();
    if (list.size() == warmedSeen) return;
    for (std::size_t i = warmedSeen; i < list.size(); ++i)
        if (!programs.warm(list[i].shader, list[i].keywords))
            Log::warning("No shader \"" + list[i].shader + "\" to prepare");
    warmedSeen = list.size();
}

// ---------------------------------------------------------------------------------------------
// A frame

void GlRenderBackend::Impl::draw(GLenum mode, GLsizei count, GLsizei inst, bool indexed) {
    if (count <= 0 || inst <= 0) return;
    // With indices, the null pointer means offset 0 in the index buffer of the bound vertex array.
    if (indexed)
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, nullptr, inst);
    else if (inst == 1)
        glDrawArrays(mode, 0, count);
    else
        glDrawArraysInstanced(mode, 0, count, inst);
    ++current.drawCalls;
    // A count of 36 vertices drawn for 10 instances adds 12 × 10 = 120 triangles.
    if (mode == GL_TRIANGLES) current.triangles += static_cast<long long>(count / 3) * inst;
}

void GlRenderBackend::Impl::render(const Engine& engine, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (ShaderLibrary::warmed().size() < warmedSeen) warmedSeen = 0;  // the list was cleared
    warmShaders();
    // The sweep renumbers mesh slots, and sort keys contain slots, so it must run before
    // collectInstances() and not between gathering and drawing.
    if (++framesSinceSweep >= 600) {
        framesSinceSweep = 0;
        sweepMeshes();
    }
    current = {};
    frameWidth = width;
    frameHeight = height;

    // The GPU time of a frame is read a few frames later, when it is ready, never waited for.
    int q = -1;
    if (timerQueries) {
        // The queries are used in turn, so a slot comes round again kQueries frames later, by
        // which time its result is usually ready.
        q = queryNext;
        queryNext = (queryNext + 1) % kQueries;
        if (queryPending[q]) {
            GLuint ready = 0;
            queryUiv(queries[q], GL_QUERY_RESULT_AVAILABLE_EXT, &ready);
            if (ready) {
                GLuint64 ns = 0;
                queryUi64v(queries[q], GL_QUERY_RESULT_EXT, &ns);
                // The driver raises this flag when something disturbed its timer, which makes the
                // elapsed time meaningless.
                GLint disjoint = 0;
                glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
                // No frame takes a second of GPU time: a result that says so is a driver's
                // clock, not a measurement (llvmpipe gives some), and the last good one stands.
                if (!disjoint && ns < 1'000'000'000ull) gpuMs = static_cast<double>(ns) / 1e6;
                queryPending[q] = false;
            } else {
                q = -1;  // still busy: skip timing this frame
            }
        }
        if (q >= 0) beginQuery(GL_TIME_ELAPSED_EXT, queries[q]);
    }

    const auto* w = dynamic_cast<const PhysicsWorld*>(engine.physics());
    // Without a world that keeps poses, offsetOf() returns false and everything is drawn at its
    // plain transform.
    world = w && w->keepsPoses() ? w : nullptr;
    stepFraction = engine.stepFraction();
    // The cached body offset depends on this frame's step fraction and poses, so one from the last
    // frame must not be reused.
    lastBody = nullptr;

    glViewport(0, 0, width, height);
    drawScene(width, height);
    drawUi(engine, width, height);

    if (q >= 0) {
        // Ends after the UI, so the measured time covers scene and UI together.
        endQuery(GL_TIME_ELAPSED_EXT);
        queryPending[q] = true;
    }
    // The latest accepted measurement, which belongs to an earlier frame than the counts beside
    // it.
    current.gpuMilliseconds = gpuMs;
    // stats() reads `last`, so it sees a finished frame's numbers and not counts still growing.
    last = current;
    drewFrame = true;
    glBindVertexArray(0);
}

// Finds the world-space shift from where a transform stands to where it is drawn. It climbs from
// `t` through the parents, and the first one that is the camera or has a body decides. `d` is
// written only when the result is true, so callers must not read it otherwise.
bool GlRenderBackend::Impl::offsetOf(const Transform& t, glm::mat4& d) {
    if (!world) return false;
    for (const Transform* a = &t; a; a = a->parent()) {
        // What rides with the drawn camera (its snowfall) goes where the view is drawn.
        if (a == viewTransform) {
            if (viewMoved) d = viewOffset;
            return viewMoved;
        }
        if (const Rigidbody* rb = world->bodyOn(a->gameObject())) return bodyOffset(*rb, d);
    }
    return false;
}

// Keeps the result for the last body asked about, so a row of renderers on one body computes the
// offset once. A body without a pair of step poses is remembered as not moved.
bool GlRenderBackend::Impl::bodyOffset(const Rigidbody& rb, glm::mat4& d) {
    if (&rb != lastBody) {
        lastBody = &rb;
        Pose before, after;
        lastBodyMoved = rb.stepPoses(before, after);
        if (lastBodyMoved) lastBodyOffset = rb::drawnOffset(before, after, stepFraction);
    }
    if (lastBodyMoved) d = lastBodyOffset;
    return lastBodyMoved;
}

void GlRenderBackend::Impl::setFrameUniforms(const gl::Program& p) {
    // Uniforms go to the program in use, so this comes first. A location below 0 means the program
    // lacks that uniform; the tests save needless work such as the matrix inverse.
    glUseProgram(p.id);
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(sv.viewProj));
    if (p.invViewProj >= 0) glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(sv.viewProj)));
    if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(sv.eye));
    if (p.cameraForward >= 0) glUniform3fv(p.cameraForward, 1, glm::value_ptr(sv.forward));
    if (p.sunDir >= 0) glUniform3fv(p.sunDir, 1, glm::value_ptr(sunDir));
    if (p.sunColor >= 0) glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
    if (p.ambientSky >= 0) glUniform3fv(p.ambientSky, 1, glm::value_ptr(ambientSky));
    if (p.ambientGround >= 0) glUniform3fv(p.ambientGround, 1, glm::value_ptr(ambientGround));
    if (p.fogColor >= 0) glUniform4fv(p.fogColor, 1, glm::value_ptr(fogColor));
    if (p.fogRange >= 0) glUniform2fv(p.fogRange, 1, glm::value_ptr(fogRange));
    if (p.skyColor >= 0) glUniform4fv(p.skyColor, 1, glm::value_ptr(skyColor));
}

void GlRenderBackend::Impl::drawScene(int width, int height) {
    const Camera* cam = Camera::drawn();
    sv.camera = cam;
    viewTransform = nullptr;
    viewMoved = false;
    // A clear obeys the scissor and the write masks, so they are reset before either clear,
    // whatever was left set before.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!cam) {
        // No camera: the UI alone, on black.
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    skyColor = cam->clearColor;
    // With fog off, the clear colour takes its place, as fogColor also feeds the frame clear and
    // the ground light.
    fogColor = cam->fog ? cam->fogColor : cam->clearColor;
    fogRange = {cam->fogStart, cam->fogEnd};
    sv.fog = cam->fog;

    // A camera following a car from outside moves with the car as drawn, so the car holds still
    // on screen and the world glides, instead of the car juddering every sixth frame.
    const Transform& ct = cam->transform();
    viewMoved = offsetOf(ct, viewOffset);
    // A camera that rides on no moved body itself borrows the offset of the object it follows.
    if (const GameObject* f = cam->follows.get(); !viewMoved && f) viewMoved = offsetOf(f->transform(), viewOffset);
    // Set only after the camera's own offset is known. Any earlier, offsetOf() would meet the
    // camera at once and answer with viewMoved, still false, without looking for a body.
    viewTransform = &ct;
    // The 3×3 part turns directions without shifting them; the position below takes the full
    // matrix.
    const glm::mat3 turn = viewMoved ? glm::mat3(viewOffset) : glm::mat3(1.f);
    sv.eye = viewMoved ? glm::vec3(viewOffset * glm::vec4(ct.position(), 1.f)) : ct.position();
    const glm::vec3 fwd = turn * ct.forward();
    sv.forward = fwd;
    sv.up = turn * ct.up();
    sv.right = turn * ct.right();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The world is left-handed (x right, y up, z ahead), like the transforms.
    sv.view = glm::lookAtLH(sv.eye, sv.eye + fwd, sv.up);
    // The limits keep near above 0 and far beyond near, or the projection would divide by zero.
    // Near and far both at 0.3 give a far plane of 0.31. The NO form maps depth to -1 to 1, as GL
    // expects.
    sv.proj = glm::perspectiveLH_NO(glm::radians(cam->verticalFovFor(aspect)), aspect,
                                    std::max(cam->nearClip, 0.001f), std::max(cam->farClip, cam->nearClip + 0.01f));
    sv.viewProj = sv.proj * sv.view;
    // Fills the planes in pairs: left and right, bottom and top, near and far.
    for (int i = 0; i < 3; ++i) {
        sv.planes[2 * i] = plane(sv.viewProj, i, 1.f);
        sv.planes[2 * i + 1] = plane(sv.viewProj, i, -1.f);
    }

    // The first directional light is the sun; the sky and the ground light the rest.
    sunColor = glm::vec3(0.f);
    for (const Light* l : Light::active()) {
        if (l->type != LightType::Directional) continue;
        // Negated, so it points from the scene towards the light. Without a directional light the
        // sun colour stays black.
        sunDir = -glm::normalize(l->transform().forward());
        sunColor = glm::vec3(l->color) * l->intensity * 0.75f;
        break;
    }
    // A black sky still gives 0.35 × 0.55, about 0.19 of grey light, and a white one 0.55, so
    // faces turned from the sun are not lost in black.
    ambientSky = glm::mix(glm::vec3(skyColor), glm::vec3(1.f), 0.35f) * 0.55f;
    ambientGround = glm::vec3(fogColor) * 0.3f;

    glClearColor(fogColor.r, fogColor.g, fogColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Faces wind counter-clockwise by the right-hand rule about their outward normal; through
    // the left-handed projection that shows clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    collectInstances();
    drawInstances(false);
    drawSky();
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque. Drawing 0.5 over 1 gives
    // 0.5 + 0.5 = 1, while the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on, surfaces are tested against the opaque depth but write none, so one
    // see-through surface does not cut out another drawn after it.
    glDepthMask(GL_FALSE);
    drawShadows();
    drawTrails();
    drawInstances(true);
    drawParticles();
    // Depth writes must be on again for the next depth clear to work; depth test and culling go
    // off before the UI is drawn.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Builds the frame's lists in one pass over the active renderers: instance data, small sort items
// that point into it, and shadow quads. Only the items are sorted; the instances are then copied
// in that order, so renderers with the same key lie side by side in the buffer.
void GlRenderBackend::Impl::collectInstances() {
    instances.clear();
    items.clear();
    shadows.clear();
    for (const MeshRenderer* r : MeshRenderer::active()) {
        if (!r->mesh) continue;
        int slot = 0;
        gl::GpuMesh* m = meshSlot(r->mesh, slot);
        glm::mat4 d, moved;
        // The offset is in world space and so multiplies from the left. `moved` holds the product
        // for as long as `w` refers to it.
        const glm::mat4& w = offsetOf(r->transform(), d) ? (moved = d * r->transform().localToWorld())
                                                         : r->transform().localToWorld();
        // Culled by the sphere around the mesh's box.
        const glm::vec3 c = glm::vec3(w * glm::vec4(m->center, 1.f));
        // The largest axis scale keeps the sphere around the mesh when axes are scaled
        // differently. A half size of length 5 with scales 1, 3 and 2 gives a radius of 15.
        const float scale = std::max({glm::length(glm::vec3(w[0])), glm::length(glm::vec3(w[1])), glm::length(glm::vec3(w[2]))});
        const float radius = glm::length(m->halfSize) * scale;
        bool visible = true;
        // The normals point inwards, so a sphere is out once its centre lies more than a radius
        // behind any one plane. With radius 15, a distance of -10 is kept and -16 is dropped.
        for (const glm::vec4& p : sv.planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) {
                visible = false;
                break;
            }
        // Tested before the `visible` exit below. The cut-off is the camera's fogEnd, even when
        // its fog is off.
        if (m->blobShadow && glm::distance(c, sv.eye) < fogRange.y) {
            // A shadow may lie in view while its car is just out of it.
            const glm::vec3 bottom = glm::vec3(w * glm::vec4(m->center.x, m->center.y - m->halfSize.y, m->center.z, 1.f));
            // The world directions of the mesh's x and z axes, at half the box size and a little
            // more, so the shadow reaches past the body. Only their x and z parts are used, which
            // keeps it flat.
            const glm::vec3 ax = glm::vec3(w[0]) * m->halfSize.x * 1.15f, az = glm::vec3(w[2]) * m->halfSize.z * 1.1f;
            shadows.push_back({{c.x, bottom.y + 0.03f, c.z}, {ax.x, ax.z}, {az.x, az.z}});
        }
        if (!visible) continue;
        ++current.instances;
        // Normals need the inverse transpose to stay perpendicular to their surface when the axes
        // are scaled differently.
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(w));
        const auto& mats = r->materials;
        for (std::size_t s = 0; s < m->subMeshes.size(); ++s) {
            // The last material serves any further submeshes: two materials on four submeshes are
            // used as 0, 1, 1, 1. With none, the mesh is white and does not glow.
            const Material* mat = mats.empty() ? nullptr : mats[std::min(s, mats.size() - 1)].get();
            gl::Instance inst;
            // Transposed so that each vec4 holds a row. The fourth row of such a matrix is 0, 0,
            // 0, 1 and is not sent, which saves four floats per instance.
            const glm::mat4 t = glm::transpose(w);
            inst.row[0] = t[0];
            inst.row[1] = t[1];
            inst.row[2] = t[2];
            const glm::mat3 nt = glm::transpose(n);
            inst.normal[0] = nt[0];
            inst.normal[1] = nt[1];
            inst.normal[2] = nt[2];
            inst.color = mat ? mat->color : glm::vec4(1.f);
            const bool emissive = mat && mat->isKeywordEnabled("_EMISSION");
            inst.emission = emissive ? mat->emissionColor : glm::vec4(0.f);
            // Slot 3 with submesh 2 gives 3 × 65536 + 2 = 196610. The submesh index must stay
            // below 65536, or it would run into the slot.
            std::uint64_t key = (static_cast<std::uint64_t>(slot) << 16) | s;
            if (inst.color.a < 0.999f) key |= kTransparentBit;
            if (emissive) key |= kEmissionBit;
            items.push_back({key, static_cast<std::uint32_t>(instances.size())});
            instances.push_back(inst);
        }
    }
    // std::sort does not keep the order of equal keys, so the instance number settles ties and the
    // order does not change at random between frames.
    std::sort(items.begin(), items.end(), [](const gl::DrawItem& a, const gl::DrawItem& b) {
        return a.key != b.key ? a.key < b.key : a.instance < b.instance;
    });
    // sorted[i] belongs to items[i]; drawInstances() relies on this when it turns an item index
    // into a buffer offset.
    sorted.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) sorted[i] = instances[items[i].instance];
    // One upload serves both the opaque and the transparent pass.
    instanceBuffer.upload(GL_ARRAY_BUFFER, sorted.data(), sorted.size() * sizeof(gl::Instance));
}

// Walks the sorted items and draws each run of equal keys with one instanced call, skipping runs
// of the other kind. Keys A, A, B give the runs 0 to 2 and 2 to 3. It needs collectInstances() to
// have run for this frame.
void GlRenderBackend::Impl::drawInstances(bool transparent) {
    const gl::Program* bound = nullptr;
    for (std::size_t i = 0; i < items.size();) {
        const std::uint64_t key = items[i].key;
        std::size_t j = i;
        while (j < items.size() && items[j].key == key) ++j;
        if (((key & kTransparentBit) != 0) == transparent) {
            const unsigned kw = (sv.fog ? gl::kFog : 0u) | ((key & kEmissionBit) ? gl::kEmission : 0u);
            const gl::Program& p = programs.get(ShaderKind::Lit, kw);
            // Uniforms are set only when the program changes. The emission bit sorts above the
            // slot, so one pass switches from plain to emissive at most once.
            if (&p != bound) {
                setFrameUniforms(p);
                bound = &p;
            }
            // Undoes the key: the mask keeps 40 bits of slot and cuts off the two flag bits at the
            // top.
            const gl::GpuMesh& m = meshes[static_cast<std::size_t>((key >> 16) & 0xFFFFFFFFFFull)];
            const SubMesh& sub = m.subMeshes[key & 0xFFFF];
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id);
            // The plain instanced call always begins at instance 0, so the attribute pointers are
            // moved to the run instead: a run from item 100 begins 100 instances into the buffer.
            // They must be set again for each run.
            const std::size_t base = i * sizeof(gl::Instance);
            auto at = [&](std::size_t off) { return reinterpret_cast<void*>(base + off); };
            const GLsizei stride = sizeof(gl::Instance);
            for (int r = 0; r < 3; ++r)
                glVertexAttribPointer(3 + r, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::Instance, row) + r * sizeof(glm::vec4)));
            for (int r = 0; r < 3; ++r)
                glVertexAttribPointer(6 + r, 3, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(gl::Instance, normal) + r * sizeof(glm::vec3)));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::Instance, color)));
            glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::Instance, emission)));
            if (sub.indexCount > 0) {
                // The offset is in bytes, at 4 per index, so a firstIndex of 36 becomes 144.
                // draw() cannot be used here because it starts at offset 0, hence the counting
                // below.
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(static_cast<std::size_t>(sub.firstIndex) * 4),
                                        static_cast<GLsizei>(j - i));
                ++current.drawCalls;
                current.triangles += static_cast<long long>(sub.indexCount / 3) * static_cast<long long>(j - i);
            }
        }
        i = j;
    }
    glBindVertexArray(0);
}

void GlRenderBackend::Impl::drawSky() {
    // After the opaque scene, so only the pixels nothing covers pay for it.
    setFrameUniforms(programs.get(ShaderKind::Sky, 0));
    glBindVertexArray(emptyVao);
    // The depth test stays on and rejects covered pixels; the sky itself leaves no depth behind.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the screen-filling triangle winds the other way
    draw(GL_TRIANGLES, 3, 1, false);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::Impl::drawShadows() {
    if (shadows.empty()) return;
    colorVerts.clear();
    for (const Shadow& s : shadows) {
        const glm::vec4 col{0.f, 0.f, 0.f, 0.5f};
        auto corner = [&](float x, float z) {
            // Adding the two half axes with signs -1 and 1 gives the corners of a quad turned with
            // the mesh. The same signs map to texture coordinates 0 and 1.
            const glm::vec2 p = glm::vec2(s.center.x, s.center.z) + x * s.ax + z * s.az;
            return gl::ColorVertex{{p.x, s.center.y, p.y}, col, {x * 0.5f + 0.5f, z * 0.5f + 0.5f}};
        };
        const gl::ColorVertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        for (const gl::ColorVertex& v : {a, b, c, a, c, d}) colorVerts.push_back(v);
    }
    drawOnRoad(ShaderKind::Shadow);
}

void GlRenderBackend::Impl::drawTrails() {
    colorVerts.clear();
    const float now = Time::time();
    for (const Trail* t : Trail::active()) {
        const auto& pts = t->points();
        if (pts.empty()) continue;
        glm::vec3 head = t->transform().position();
        std::size_t kept = pts.size();
        if (glm::mat4 d; t->emitting && offsetOf(t->transform(), d)) {
            // The newest point lies where the emitter is, ahead of where it is drawn: the ribbon
            // ends at the drawn emitter instead.
            if (glm::distance(pts.back().position, head) < 1e-4f) --kept;
            head = glm::vec3(d * glm::vec4(head, 1.f));
        }
        // An emitting trail gets one extra point, the emitter itself, so the ribbon does not end
        // short at the last stored point. Four points with the newest dropped give kept 3 and n 4.
        const std::size_t n = kept + (t->emitting ? 1 : 0);
        auto pointAt = [&](std::size_t i) { return i < kept ? pts[i].position : head; };
        // The emitter's end has age 0 and so shows the full colour.
        auto ageAt = [&](std::size_t i) { return i < kept ? now - pts[i].time : 0.f; };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const glm::vec3 p0 = pointAt(i), p1 = pointAt(i + 1);
            glm::vec3 d = p1 - p0;
            d.y = 0.f;
            // Two points at nearly the same place on the ground give no direction, and normalising
            // a zero vector would yield NaN.
            if (glm::dot(d, d) < 1e-8f) continue;
            // Lying flat on the road: tyre marks.
            const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), d)) * (t->width * 0.5f);
            const float life = std::max(t->time, 1e-3f);
            glm::vec4 c0 = t->color, c1 = t->color;
            // Opacity falls in a straight line with age: with a life of 2 s, a point 0.5 s old
            // keeps 0.75 of its alpha.
            c0.a *= std::clamp(1.f - ageAt(i) / life, 0.f, 1.f);
            c1.a *= std::clamp(1.f - ageAt(i + 1) / life, 0.f, 1.f);
            const glm::vec3 lift{0.f, 0.02f, 0.f};
            const gl::ColorVertex a{p0 - across + lift, c0, {0, 0}}, b{p0 + across + lift, c0, {1, 0}},
                c{p1 + across + lift, c1, {1, 1}}, e{p1 - across + lift, c1, {0, 1}};
            for (const gl::ColorVertex& v : {a, b, c, a, c, e}) colorVerts.push_back(v);
        }
    }
    if (colorVerts.empty()) return;
    drawOnRoad(ShaderKind::Trail);
}

// The quads gathered in colorVerts, lying on the road: both faces, pulled just in front of it.
void GlRenderBackend::Impl::drawOnRoad(gl::ShaderKind kind) {
    setFrameUniforms(programs.get(kind, sv.fog ? gl::kFog : 0u));
    glBindVertexArray(colorVao);
    colorBuffer.upload(GL_ARRAY_BUFFER, colorVerts.data(), colorVerts.size() * sizeof(gl::ColorVertex));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values move the depth towards the viewer, so quads almost level with the road do
    // not flicker through it.
    glPolygonOffset(-1.f, -2.f);
    draw(GL_TRIANGLES, static_cast<GLsizei>(colorVerts.size()), 1, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Stores no particles. Each is worked out anew from its number, the emitter's id and the elapsed
// time, so it keeps the same random values from frame to frame. Only the emitters' measured speeds
// live on between frames, in `emitters`.
void GlRenderBackend::Impl::drawParticles() {
    const std::int64_t frame = Time::frameCount();
    const float dt = Time::deltaTime();
    // Two groups: glowing (added) and covering (blended) particles.
    std::size_t glowEnd = 0;
    colorVerts.clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (const Particles* p : Particles::active()) {
            // Pass 0 takes the additive effects and pass 1 the others. A rate of 0 must go no
            // further, as birth times are divided by it.
            if (!p->isPlaying() || p->additive != (pass == 0) || p->rate <= 0.f) continue;
            const Transform& tr = p->transform();
            glm::mat4 d;
            const bool moved = offsetOf(tr, d);
            const glm::vec3 origin = moved ? glm::vec3(d * glm::vec4(tr.position(), 1.f)) : tr.position();
            // The generation is part of the id, so a new effect that reuses an index does not
            // inherit the old one's speed.
            const std::uint64_t id = (static_cast<std::uint64_t>(p->id().index) << 32) | p->id().generation;
            // The emitter's speed, so particles stay behind where they left it. A car moves in
            // physics steps that do not fall on every frame: measured over one frame, its speed
            // reads 0 on a frame without a step and too much on the others, and its flames
            // collapse onto it and stretch out again. It is measured over a tenth of a second.
            auto it = std::find_if(emitters.begin(), emitters.end(), [&](const Emitter& e) { return e.id == id; });
            if (it == emitters.end()) {
                emitters.push_back({id, glm::vec3(0.f), frame, origin});
                it = emitters.end() - 1;
            } else if (it->frame != frame) {
                // An emitter not drawn in the frame before starts afresh; otherwise a jump made
                // while it was away would read as speed.
                if (it->frame != frame - 1) {
                    *it = Emitter{id, glm::vec3(0.f), frame, origin};
                } else {
                    constexpr float kWindow = 0.1f;
                    it->sinceTime += dt;
                    const bool whole = it->sinceTime >= kWindow - 1e-4f;  // six frames' dt add up a hair short
                    // Until a whole window has passed, the mean since the emitter was first seen.
                    if (it->sinceTime > 1e-5f && (!it->measured || whole))
                        it->velocity = (origin - it->since) / it->sinceTime;
                    if (whole) {
                        // A new window begins, and the speed just found holds until it ends. At 60
                        // frames a second six frames fill one, and an emitter that moved 2 units
                        // in it has a speed of 20 per second.
                        it->since = origin;
                        it->sinceTime = 0.f;
                        it->measured = true;
                    }
                }
                it->frame = frame;
            }
            // Particles that are not in world space get no speed, so they travel along with their
            // emitter.
            const glm::vec3 vel = p->worldSpace ? it->velocity : glm::vec3(0.f);
            const glm::quat rot = moved ? glm::quat_cast(glm::mat3(d)) * tr.rotation() : tr.rotation();
            // A zero direction means straight up, since a zero vector cannot be normalised.
            const glm::vec3 dir = glm::normalize(rot * (glm::length(p->direction) > 0.f ? p->direction : glm::vec3(0, 1, 0)));
            const float t = p->elapsed();
            const float life = std::max(p->lifetime, 0.01f);
            // A single-shot effect stops giving birth at `duration`, but particles already born
            // live out their time.
            const float emitEnd = p->loop ? t : std::min(t, p->duration);
            // Only numbers that can still be alive are visited: at t = 5 with life 2 and rate 10,
            // that is 30 to 50. Number 30 is then exactly 2 s old and falls to the age test below.
            const auto firstK = static_cast<long long>(std::max(0.f, std::ceil((t - life) * p->rate)));
            const auto lastK = static_cast<long long>(std::floor(emitEnd * p->rate));
            const long long from = std::max(firstK, lastK - 400);  // a bounded number per effect
            for (long long k = from; k <= lastK; ++k) {
                const float born = static_cast<float>(k) / p->rate;
                const float age = t - born;
                if (age < 0.f || age >= life) continue;
                const auto kk = static_cast<std::uint32_t>(k);
                glm::vec3 r{hash01(id, kk, 0) * 2.f - 1.f, hash01(id, kk, 1) * 2.f - 1.f, hash01(id, kk, 2) * 2.f - 1.f};
                // Spread 0 keeps the direction and 1 makes it random. The tiny addition guards
                // against normalising a zero vector when the two cancel out.
                const glm::vec3 d = glm::normalize(glm::mix(dir, r, std::clamp(p->spread, 0.f, 1.f)) + glm::vec3(1e-5f));
                // Speeds range from 0.6 to 1.4 times the set one.
                const float sp = p->speed * (0.6f + 0.8f * hash01(id, kk, 3));
                const glm::vec3 box = rot * (p->emitBox * glm::vec3(hash01(id, kk, 4) - 0.5f, hash01(id, kk, 5) - 0.5f,
                                                                    hash01(id, kk, 6) - 0.5f));
                // `origin` is where the emitter is now, so taking away vel × age puts the
                // birthplace back where the emitter was then: at speed 20, a particle 0.1 s old
                // starts 2 units behind. Gravity adds the usual half g t² fall.
                const glm::vec3 pos = origin + box + d * sp * age - vel * age + glm::vec3(0.f, -0.5f * p->gravity * age * age, 0.f);
                const float f = age / life;
                // Halved because the corners lie this far to either side of the centre.
                const float size = glm::mix(p->size, p->endSize, f) * 0.5f;
                glm::vec4 col = p->color;
                col.a *= 1.f - f;
                // Built from the camera's own axes, so every quad faces the view.
                const glm::vec3 rx = sv.right * size, uy = sv.up * size;
                const gl::ColorVertex a{pos - rx - uy, col, {0, 0}}, b{pos + rx - uy, col, {1, 0}}, c{pos + rx + uy, col, {1, 1}},
                    e{pos - rx + uy, col, {0, 1}};
                for (const gl::ColorVertex& v : {a, b, c, a, c, e}) colorVerts.push_back(v);
            }
        }
        // Glowing vertices fill the front of the shared list up to here and covering ones the
        // rest, so one upload serves both draws.
        if (pass == 0) glowEnd = colorVerts.size();
    }
    // Emitters not seen for a while are forgotten.
    std::erase_if(emitters, [&](const Emitter& e) { return e.frame < frame - 2; });
    if (colorVerts.empty()) return;
    glBindVertexArray(colorVao);
    colorBuffer.upload(GL_ARRAY_BUFFER, colorVerts.data(), colorVerts.size() * sizeof(gl::ColorVertex));
    glDisable(GL_CULL_FACE);
    if (glowEnd > 0) {
        setFrameUniforms(programs.get(ShaderKind::Particles, (sv.fog ? gl::kFog : 0u) | gl::kAdditive));
        // Adds light without darkening what lies behind, and leaves the target's alpha alone.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        draw(GL_TRIANGLES, static_cast<GLsizei>(glowEnd), 1, false);
    }
    if (colorVerts.size() > glowEnd) {
        setFrameUniforms(programs.get(ShaderKind::Particles, sv.fog ? gl::kFog : 0u));
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const auto n = static_cast<GLsizei>(colorVerts.size() - glowEnd);
        // Starts at glowEnd, which draw() cannot do as it begins at vertex 0, so this call is
        // counted by hand.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(glowEnd), n);
        ++current.drawCalls;
        current.triangles += n / 3;
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

}  // namespace rb
