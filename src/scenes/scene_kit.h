#pragma once
// Small helpers the 3D parts of the scene builders share: meshes from the art registry, boxes on
// a physics layer.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace rb::scenes {

inline glm::vec4 rgba(const glm::vec3& c, float a = 1.f) { return {c, a}; }

// A renderer of the named art mesh with one material.
MeshRenderer& mesh(GameObject& o, const std::string& meshName, std::shared_ptr<Material> material);
// A child object placed, scaled and drawn with the named mesh.
GameObject& meshObject(Scene& s, const std::string& name, Transform& parent, const glm::vec3& pos,
                       const glm::vec3& scale, const std::string& meshName, std::shared_ptr<Material> material);
// The paint of catalogue car `i`, the same in the garage as on the road.
glm::vec4 carPaint(std::size_t i);
// A box collider on `o`, which moves to `layer`.
BoxCollider& box(GameObject& o, const glm::vec3& center, const glm::vec3& size, bool trigger, int layer);

}  // namespace rb::scenes
