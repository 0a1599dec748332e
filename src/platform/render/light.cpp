/*
 * Lights register themselves in one list when enabled; disabling erases the pointer and keeps the
 * order.
 */
#include "platform/render/light.h"

#include <algorithm>

namespace rb {
namespace {
std::vector<Light*> gActive;
}

const std::vector<Light*>& Light::active() { return gActive; }
void Light::onEnable() { gActive.push_back(this); }
void Light::onDisable() { std::erase(gActive, this); }

}  // namespace rb
