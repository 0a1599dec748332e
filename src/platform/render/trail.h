#pragma once
// A ribbon left behind a moving object (tyre marks). While emitting it drops a point whenever
// the object has moved far enough; every point fades out `time` seconds of game time after it
// was dropped, so a trail that stops emitting shrinks away instead of vanishing.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace rb {

struct TrailPoint {
    glm::vec3 position;
    float time;  // game time when it was dropped
};

class Trail : public Component {
public:
    bool emitting = true;
    float time = 0.5f;  // seconds a point lives
    float width = 0.1f;
    float minVertexDistance = 0.1f;
    glm::vec4 color{1.f};

    const std::vector<TrailPoint>& points() const { return points_; }  // oldest first
    void clear() { points_.clear(); }

    // Trails that are enabled and active in the hierarchy, in the order they were switched on.
    static const std::vector<Trail*>& active();

    void onEnable() override;
    void onDisable() override;
    // After every frame step, so that the point lands where the object ended the frame.
    void lateUpdate() override;

private:
    std::vector<TrailPoint> points_;
};

}  // namespace rb
