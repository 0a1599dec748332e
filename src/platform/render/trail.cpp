#include "platform/render/trail.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rb {
namespace {
std::vector<Trail*> gActive;
}

const std::vector<Trail*>& Trail::active() { return gActive; }

void Trail::onEnable() {
    // A trail switched back on starts afresh instead of drawing a streak from where it was.
    points_.clear();
    gActive.push_back(this);
}

void Trail::onDisable() { std::erase(gActive, this); }

void Trail::lateUpdate() {
    const float now = Time::time();
    auto alive = std::find_if(points_.begin(), points_.end(),
                              [&](const TrailPoint& p) { return now - p.time <= time; });
    points_.erase(points_.begin(), alive);
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace rb
