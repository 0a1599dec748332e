#pragma once
#include "platform/physics/collider.h"

namespace rb {

// A box given by its centre and size in the object's local space; the transform's lossy scale
// scales both.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.f))
        : center_(center), size_(size) {}

    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c) {
        center_ = c;
        shapeChanged();
    }
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s) {
        size_ = s;
        shapeChanged();
    }

    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 localSize() const override { return size_; }

private:
    glm::vec3 center_{0.f};
    glm::vec3 size_{1.f};
};

}  // namespace rb
