/*
 * Counts each vibrate() call and forwards it to the handler, if set, kept in a static built on
 * first use.
 */
#include "platform/audio/vibration.h"

namespace rb {
namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void Vibration::vibrate() {
    ++count_;
    if (handler()) handler()();
}

void Vibration::setHandler(std::function<void()> h) { handler() = std::move(h); }

}  // namespace rb
