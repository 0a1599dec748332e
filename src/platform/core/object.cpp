#include "platform/core/object.h"

#include <vector>

namespace rb {
namespace {

using Slot = detail::ObjectSlot;

// Never reset: generations keep growing across engines and tests, so stale handles stay stale.
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> freeList;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    auto& r = registry();
    std::uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
        detail::gObjectSlots = r.slots.data();
        detail::gObjectSlotCount = static_cast<std::uint32_t>(r.slots.size());
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
}

Object::~Object() {
    auto& r = registry();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    r.freeList.push_back(id_.index);
}

}  // namespace rb
