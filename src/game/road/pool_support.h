#pragma once
// What the traffic pool and the pickup pool share: where they measure from, how they make their
// copies and how they draw a number that differs from the last one.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

// The camera the pools measure behind and ahead from at the start of a run: the dashboard camera
// when the run opens with it, else the main camera; with neither the current one stays.
Handle<GameObject> startReference(const Handle<GameObject>& current);

// A random int in [min, max) that differs from `last`, stored back into `last`. A range that holds
// only one number returns it (it could never differ).
int drawDifferent(int min, int max, int& last);

// `frequence` copies of each entry's template under `parent`, switched off, each with its marker
// component `T` (added when the template has none).
template <class T, class Entry>
void makeSwitchedOffCopies(Engine& engine, Transform& parent, const std::vector<Entry>& entries,
                           std::vector<Handle<T>>& out) {
    for (const Entry& entry : entries) {
        for (int i = 0; i < entry.frequence; ++i) {
            GameObject& copy = engine.instantiate(entry.trafficCar, &parent);
            T* marker = copy.getComponent<T>();
            if (!marker) marker = &copy.addComponent<T>();
            out.push_back(marker);
            copy.setActive(false);
        }
    }
}

}  // namespace rb::game
