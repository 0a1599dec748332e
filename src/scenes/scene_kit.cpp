/*
 * Helpers that assemble 3D scene objects: meshObject creates and places a child, then has mesh
 * give it a renderer, while box adds a collider to an existing object. The returned references let
 * callers adjust the result further.
 */
#include "scenes/scene_kit.h"

#include "art/art.h"

namespace rb::scenes {

MeshRenderer& mesh(GameObject& o, const std::string& meshName, std::shared_ptr<Material> material) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = art::mesh(meshName);
    r.materials.push_back(std::move(material));
    return r;
}

GameObject& meshObject(Scene& s, const std::string& name, Transform& parent, const glm::vec3& pos,
                       const glm::vec3& scale, const std::string& meshName, std::shared_ptr<Material> material) {
    GameObject& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalScale(scale);
    mesh(o, meshName, std::move(material));
    return o;
}

// Paints repeat after five cars: index 5 gives 5 % 5 = 0, the first colour again. The divisor must
// match the length of the table.
glm::vec4 carPaint(std::size_t i) {
    static const glm::vec4 kPaints[] = {{0.85f, 0.1f, 0.1f, 1.f}, {0.1f, 0.35f, 0.85f, 1.f}, {0.95f, 0.75f, 0.1f, 1.f},
                                        {0.15f, 0.15f, 0.17f, 1.f}, {0.95f, 0.45f, 0.05f, 1.f}};
    return kPaints[i % 5];
}

BoxCollider& box(GameObject& o, const glm::vec3& center, const glm::vec3& size, bool trigger, int layer) {
    auto& c = o.addComponent<BoxCollider>();
    c.setCenter(center);
    c.setSize(size);
    c.setIsTrigger(trigger);
    // The layer is set on the object itself, so it replaces whatever layer the object had.
    o.setLayer(layer);
    return c;
}

}  // namespace rb::scenes
