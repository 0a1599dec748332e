#pragma once
// Base of every component. The engine calls the lifecycle steps in the order the frame defines;
// components expose named methods so that delayed calls and messages can reach them by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rb {

class GameObject;
class Transform;
class Collider;
class ReferenceList;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle steps.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base steps only note that the component has none, so the frame loops stop calling them.
    virtual void update() { idleSteps_ |= kIdleUpdate; }
    virtual void lateUpdate() { idleSteps_ |= kIdleLateUpdate; }
    virtual void fixedUpdate() { idleSteps_ |= kIdleFixedUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    // Names the references its scene must wire (see references.h).
    virtual void listReferences(ReferenceList&) const {}

    // Methods reachable by name (delayed calls, messages).
    void bindMethod(std::string name, std::function<void()> fn);
    template <class T>
    void bind(std::string name, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        bindMethod(std::move(name), [self, fn] { (self->*fn)(); });
    }
    // Routines startable by name.
    void bindRoutine(std::string name, std::function<Routine()> factory);
    template <class T>
    void bindRoutine(std::string name, Routine (T::*fn)()) {
        T* self = static_cast<T*>(this);
        bindRoutine(std::move(name), [self, fn] { return (self->*fn)(); });
    }
    bool hasMethod(std::string_view name) const;
    // Calls a bound method now; false when this component has none of that name.
    bool callMethod(std::string_view name);

    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float rate);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();  // all of this component's
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    // Which of the physics components this is: the physics world looks through an object's
    // components on every move of a transform it watches, and this spares it the casts.
    enum class PhysicsRole : std::uint8_t { None, Collider, Rigidbody };
    PhysicsRole physicsRole() const { return physicsRole_; }
    // Whether this is a UI canvas: the UI looks for root canvases among every object each time it
    // lays out or hit-tests, and this spares it a cast per component.
    bool isCanvas() const { return isCanvas_; }

    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view name);
    void stopRoutine(RoutineHandle h);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

protected:
    PhysicsRole physicsRole_ = PhysicsRole::None;  // set by the physics components' constructors
    bool isCanvas_ = false;                          // set by Canvas's constructor

private:
    friend class GameObject;
    friend class Engine;
    struct Method {
        std::string name;
        // Shared so that a call can keep its function alive against a rebind without copying it
        // (a copy of a bound member function allocates).
        std::shared_ptr<const std::function<void()>> fn;
    };
    struct RoutineFactory {
        std::string name;
        std::function<Routine()> fn;
    };

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here so the many readers need no call
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;  // onDestroy has run
    static constexpr std::uint8_t kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleFixedUpdate = 4;
    std::uint8_t idleSteps_ = 0;  // frame steps this component's class does not override
    std::vector<Method> methods_;
    std::vector<RoutineFactory> routineFactories_;
    struct NamedRoutine {
        std::string name;
        RoutineHandle handle;
    };
    std::vector<NamedRoutine> namedRoutines_;
    std::size_t engineIndex_ = 0;
    std::uint32_t stepSlots_[3] = {};  // index in each of the engine's frame-step lists
};

}  // namespace rb
