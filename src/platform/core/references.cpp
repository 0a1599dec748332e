/*
 * Walks a scene's objects, lets each component list its references, and turns those that hold
 * nothing into lines naming the object's path, the class and the field.
 */
#include "platform/core/references.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace rb {
namespace {

// The class's own name, without its namespaces.
std::string className(const Component& c) {
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied into name and then freed; if
    // demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

// Recurses up to the root, so "Door" under "Level" gives "Level/Door".
std::string pathOf(const Transform& t) {
    const Transform* parent = t.parent();
    return parent ? pathOf(*parent) + "/" + t.gameObject().name() : t.gameObject().name();
}

}  // namespace

std::vector<std::string> unwiredReferences(const Scene& scene) {
    std::vector<std::string> out;
    for (const auto& obj : scene.objects())
        for (const auto& c : obj->components()) {
            // A fresh list per component keeps one component's fields from being reported under
            // the next.
            ReferenceList refs;
            c->listReferences(refs);
            for (const std::string& field : refs.unwired())
                out.push_back(pathOf(obj->transform()) + ": " + className(*c) + "." + field);
        }
    return out;
}

}  // namespace rb
