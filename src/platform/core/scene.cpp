/*
 * Creates game objects and owns them in creation order. A new object belongs to its parent's
 * scene, which need not be the scene asked to create it.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace rb {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, Transform* parent) {
    Scene* home = parent ? &parent->gameObject().scene() : this;
    auto obj = std::make_unique<GameObject>(*engine_, *home, std::move(name));
    GameObject& ref = *obj;
    // Moving the pointer leaves the object itself in place, so ref stays good.
    home->objects_.push_back(std::move(obj));
    if (parent) {
        // With false the local pose is kept as it is.
        ref.transform().setParent(parent, false);
    } else {
        ref.activeInHierarchy_ = true;
    }
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

}  // namespace rb
