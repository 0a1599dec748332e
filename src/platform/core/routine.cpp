#include "platform/core/routine.h"

#include <new>

namespace rb {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are kept; larger ones go back at once
void* gFreeFrames[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep; }

// New frames are carved from large chunks, so the first routine of a kind that starts mid-run
// (a hit's blink, say) finds room taken at boot instead of asking the heap in a frame.
constexpr std::size_t kChunkBytes = std::size_t(64) << 10;
unsigned char* gChunk = nullptr;
std::size_t gChunkLeft = 0;

void* carve(std::size_t bytes) {
    if (gChunkLeft < bytes) {
        gChunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
        gChunkLeft = kChunkBytes;
    }
    void* out = gChunk;
    gChunk += bytes;
    gChunkLeft -= bytes;
    return out;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = classOf(size);
    if (cls >= kClasses) return ::operator new(size);
    if (void* frame = gFreeFrames[cls]) {
        gFreeFrames[cls] = *static_cast<void**>(frame);
        return frame;
    }
    return carve(cls * kStep);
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
