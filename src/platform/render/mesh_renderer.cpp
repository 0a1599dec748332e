/*
 * Renderers add themselves to one list when enabled and erase themselves when disabled, which
 * preserves the others' order.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

namespace rb {
namespace {
std::vector<MeshRenderer*> gActive;
}

const std::vector<MeshRenderer*>& MeshRenderer::active() { return gActive; }
void MeshRenderer::onEnable() { gActive.push_back(this); }
void MeshRenderer::onDisable() { std::erase(gActive, this); }

}  // namespace rb
