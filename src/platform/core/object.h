#pragma once
// Every engine object (game objects and components) is registered in one slot table; handles
// hold a slot index and its generation, so a handle to a destroyed object tests false instead of
// dangling.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace rb {

struct ObjectId {
    std::uint32_t index = 0;  // 0 is the null id
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Set when destroy() has been asked for; the object stays usable until the frame ends.
    bool destroyRequested() const { return destroyRequested_; }

    // Inline: every handle access goes through here.
    static Object* resolve(ObjectId id);

protected:
    friend class Engine;
    bool destroyRequested_ = false;

private:
    ObjectId id_;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The slot table as object.cpp last laid it out.
inline const ObjectSlot* gObjectSlots = nullptr;
inline std::uint32_t gObjectSlotCount = 0;
}  // namespace detail

inline Object* Object::resolve(ObjectId id) {
    if (id.index == 0 || id.index >= detail::gObjectSlotCount) return nullptr;
    const detail::ObjectSlot& s = detail::gObjectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    Handle(T& r) : id_(static_cast<const Object&>(r).id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    // Null when the object was never set or has been destroyed.
    T* get() const { return static_cast<T*>(Object::resolve(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return deref(); }
    T* operator->() const { return &deref(); }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T& deref() const {
        T* p = get();
        if (!p)
            throw MissingReference(id_.index == 0 ? "The variable has not been assigned."
                                                  : "The object has been destroyed but you are "
                                                    "still trying to access it.");
        return *p;
    }
    ObjectId id_;
};

}  // namespace rb
