#pragma once
// The references a component expects its scene to wire, listed by field name, so that a scene
// check can name every one a builder forgot (as a level editor flags an empty slot). A component
// lists only what the scene must set, not what it finds or makes for itself at run time.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace rb {

class ReferenceList {
public:
    // For what the list cannot look into itself (a table of templates, say).
    ReferenceList& operator()(std::string_view field, bool wired) { return add(field, wired); }
    template <class T>
    ReferenceList& operator()(std::string_view field, const Handle<T>& h) {
        return add(field, static_cast<bool>(h));
    }
    template <class T>
    ReferenceList& operator()(std::string_view field, const T* p) {
        return add(field, p != nullptr);
    }
    template <class T>
    ReferenceList& operator()(std::string_view field, const std::shared_ptr<T>& p) {
        return add(field, p != nullptr);
    }
    template <class F>
    ReferenceList& operator()(std::string_view field, const std::function<F>& f) {
        return add(field, static_cast<bool>(f));
    }
    // A list is unwired when it is empty, and each empty element is named with its index.
    template <class T>
    ReferenceList& operator()(std::string_view field, const std::vector<T>& v) {
        if (v.empty()) return add(field, false);
        for (std::size_t i = 0; i < v.size(); ++i) element(field, i, v[i]);
        return *this;
    }
    template <class T, std::size_t N>
    ReferenceList& operator()(std::string_view field, const std::array<T, N>& a) {
        for (std::size_t i = 0; i < N; ++i) element(field, i, a[i]);
        return *this;
    }

    // The fields listed so far that hold nothing.
    const std::vector<std::string>& unwired() const { return unwired_; }

private:
    template <class T>
    void element(std::string_view field, std::size_t i, const T& value) {
        ReferenceList one;
        one("", value);
        if (!one.unwired_.empty()) unwired_.push_back(std::string(field) + "[" + std::to_string(i) + "]");
    }
    ReferenceList& add(std::string_view field, bool wired) {
        if (!wired) unwired_.emplace_back(field);
        return *this;
    }

    std::vector<std::string> unwired_;
};

class Scene;

// Every reference the components of `scene` (switched off or not) list and hold nothing, as
// "<object path>: <Class>.<field>", in creation order.
std::vector<std::string> unwiredReferences(const Scene& scene);

}  // namespace rb
