/*
 * An object holds its name, tag, layer, transform and owned components, and answers typed searches
 * over itself, its children and its parents. Components enter through addComponent(), which hands
 * them to attach() and so to the engine. The searches test types with dynamic_cast and pass over
 * components marked destroyed, which may still be in the list. Tree walks go through the
 * transforms, which lead back to their objects.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace rb {

class Scene;
class Engine;

class GameObject : public Object {
public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // The engine is told of the component before the caller gets the reference, so what the
        // caller sets afterwards comes later than attach(). The reference outlasts growth of the
        // list, because only the owning pointers move.
        attach(std::move(c));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // getComponent<Canvas>() without a cast per component (see Component::isCanvas).
    Component* canvasComponent() const {
        for (auto& c : components_)
            if (c->isCanvas_ && !c->destroyed_) return c.get();
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // Depth first, the object itself before its children. The active test covers this object's
        // own components only; each child is then judged by its own flag.
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        // The walk starts at this object, so its own component wins over a parent's. Active state
        // is not looked at.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    // The raw list, in the order of attachment; unlike the getters it does not filter out
    // components marked destroyed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method of that name on every component of this object that has one.
    // Returns how many were called.
    int sendMessage(std::string_view method);

    // Engine-wide lookups, as scripts use them.
    static GameObject* find(std::string_view name);          // first active object of that name
    static GameObject* findWithTag(std::string_view tag);    // first active object with that tag
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    void onParentChanged();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // An inactive object ends the walk here, and its whole subtree is left out.
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject().collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true: setActive() changes only the object's own
    // switch and leaves this combined state to the engine.
    bool activeInHierarchy_ = false;
    Transform transform_;
    // Declared after transform_, so it is destroyed first and the components go while the
    // transform still exists.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rb
