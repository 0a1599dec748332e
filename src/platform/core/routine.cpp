#include "platform/core/routine.h"

#include <new>

namespace rb {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are kept; larger ones go back at once
void* gFreeFrames[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = classOf(size);
    if (cls >= kClasses) return ::operator new(size);
    if (void* frame = gFreeFrames[cls]) {
        gFreeFrames[cls] = *static_cast<void**>(frame);
        return frame;
    }
    return ::operator new(cls * kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t cls = classOf(size);
    if (cls >= kClasses) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = gFreeFrames[cls];
    gFreeFrames[cls] = frame;
}

}  // namespace rb
