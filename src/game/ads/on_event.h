#pragma once
// A relay that scenes wire instead of writing code: it raises its event lists when its object is
// switched on or off and when any collider enters or leaves its trigger volume. Each list is an
// ordered list of calls on scene objects; `sceneCall` makes one that outlives its target safely
// (a call on a destroyed target is a logged missing reference, and the rest of the list runs).
#include <functional>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/listeners.h"

namespace rb::game {

using SceneEvent = Listeners<>;

template <class T, class... Params, class... Args>
std::function<void()> sceneCall(T& target, void (T::*operation)(Params...), Args&&... args) {
    return [target = Handle<T>(target), operation, ... args = std::forward<Args>(args)] {
        ((*target).*operation)(args...);
    };
}

namespace KorrinGameSet {

class OnEvent : public Component {
public:
    struct Lists {
        SceneEvent onEnable;
        SceneEvent onDisable;
        SceneEvent onTriggerEnter;
        SceneEvent onTriggerExit;
    } events;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider&) override;
    void onTriggerExit(Collider&) override;
};

}  // namespace KorrinGameSet
}  // namespace rb::game
