/*
 * Keeps a bare pointer to the backend in use, without owning it; the static null backend is the
 * fallback.
 */
#include "platform/render/render_backend.h"

namespace rb {
namespace {
NullRenderBackend gNull;
RenderBackend* gCurrent = &gNull;
}  // namespace

RenderBackend& RenderBackend::current() { return *gCurrent; }
void RenderBackend::install(RenderBackend* backend) { gCurrent = backend ? backend : &gNull; }
bool RenderBackend::drawing() { return gCurrent != &gNull; }

}  // namespace rb
