#pragma once
// The device's vibration. Headless it only counts; a device backend installs a handler.
#include <functional>

namespace rb {

class Vibration {
public:
    static void vibrate();
    static int count() { return count_; }  // calls since the last reset
    static void reset() { count_ = 0; }
    static void setHandler(std::function<void()> handler);  // empty: count only

private:
    static inline int count_ = 0;
};

}  // namespace rb
