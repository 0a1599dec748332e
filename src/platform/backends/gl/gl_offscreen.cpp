/*
 * Opens an EGL display and a GL ES 3 context without a window, and renders into a framebuffer of
 * its own. create() goes through the EGL steps in order, giving up with a message at the first
 * that fails, and then has resize() build the framebuffer. GL calls act on the context current on
 * the calling thread, so bind(), resize() and the destructor make it current first, while finish()
 * and renderer() rely on that having been done.
 */
#include "platform/backends/gl/gl_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/backends/gl/gl_api.h"

namespace rb {

// Plain handles without a destructor, so create() has to give them back by hand when a step fails.
struct GlOffscreen::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // This query yields null where EGL has no client extensions, and null must not reach
    // std::string. The surfaceless platform is tried first because it needs no window system; if
    // it cannot start, the default display is tried.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string client = ext ? ext : "";
    if (getPlatformDisplay && client.find("EGL_MESA_platform_surfaceless") != std::string::npos) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<GlOffscreen> GlOffscreen::create(int width, int height, std::string& error) {
    auto egl = std::make_unique<Egl>();
    egl->display = openDisplay();
    if (egl->display == EGL_NO_DISPLAY) {
        error = "no EGL display";
        return nullptr;
    }
    // Must come before eglCreateContext, which makes a context for the API bound at that time.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL has no GL ES";
        eglTerminate(egl->display);
        return nullptr;
    }
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // Without surfaces a context needs no config where the driver allows it.
    const char* dext = eglQueryString(egl->display, EGL_EXTENSIONS);
    EGLConfig config = nullptr;
    if (!dext || std::string(dext).find("EGL_KHR_no_config_context") == std::string::npos) {
        const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        EGLint n = 0;
        // eglChooseConfig can succeed with no match, so the count is checked as well.
        if (!eglChooseConfig(egl->display, want, &config, 1, &n) || n < 1) {
            error = "no GL ES 3 configuration";
            eglTerminate(egl->display);
            return nullptr;
        }
    }
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, attrs);
    if (egl->context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context)) {
        error = "cannot make a GL ES 3 context current without a surface";
        if (egl->context != EGL_NO_CONTEXT) eglDestroyContext(egl->display, egl->context);
        eglTerminate(egl->display);
        return nullptr;
    }
    std::unique_ptr<GlOffscreen> out(new GlOffscreen());
    // resize() makes the context current through egl_, so the handles move in first.
    out->egl_ = std::move(egl);
    out->resize(width, height);
    return out;
}

GlOffscreen::~GlOffscreen() {
    if (!egl_) return;
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    // EGL only marks a context for deletion while it is current, so it is let go before it is
    // destroyed.
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
    // The display stays initialised: Mesa shares it with later contexts of the process.
}

void GlOffscreen::bind() {
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Rebuilds the framebuffer, so earlier pixels are lost, and leaves the new one bound. While fbo_
// is 0 there is nothing to delete.
void GlOffscreen::resize(int width, int height) {
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    if (fbo_) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

// Blocks until the commands given to the current context have been carried out.
void GlOffscreen::finish() { glFinish(); }

std::string GlOffscreen::renderer() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "";
}

// A non-null result does not prove that the driver supports the function, as EGL may return a
// pointer for an unknown name.
void* GlOffscreen::proc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace rb
