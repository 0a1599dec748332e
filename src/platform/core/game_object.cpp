/*
 * Holds an object's layer, active switch and components, and leaves the consequences of a change
 * to the engine. Each change is stored before the engine is told, since the call passes the object
 * but not the new value. Lookups by name or tag go to the current engine instead.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rb {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    engine_->layerChanged(*this);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    engine_->activeChanged(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // Both back pointers must be set before componentAttached, which receives only the component.
    c->gameObject_ = this;
    c->transform_ = &transform_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->componentAttached(ref);
}

void GameObject::onParentChanged() { engine_->parentChanged(*this); }

int GameObject::sendMessage(std::string_view method) {
    int called = 0;
    // By index with the size read anew, so a method that attaches components cannot invalidate the
    // loop; those newcomers are visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_ || !c->hasMethod(method)) continue;
        try {
            c->callMethod(method);
        } catch (const std::exception& e) {
            Log::error(e.what());
        }
        // A method that threw a std::exception still counts as called.
        ++called;
    }
    return called;
}

GameObject* GameObject::find(std::string_view name) { return Engine::current().find(name); }
GameObject* GameObject::findWithTag(std::string_view tag) { return Engine::current().findWithTag(tag); }
std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    return Engine::current().findAllWithTag(tag);
}

}  // namespace rb
