/*
 * Collects shader variants in one list without repeats, in the order they were first asked for.
 */
#include "platform/render/shader_library.h"

#include <algorithm>

namespace rb {
namespace {
std::vector<ShaderVariantKey>& list() {
    static std::vector<ShaderVariantKey> l;
    return l;
}
}  // namespace

std::size_t ShaderLibrary::warmUp(const std::vector<ShaderVariantKey>& variants) {
    std::size_t added = 0;
    for (const auto& v : variants) {
        // Keywords compare in order, so {A, B} and {B, A} are two variants. Repeats within
        // `variants` are caught too.
        if (std::find(list().begin(), list().end(), v) != list().end()) continue;
        list().push_back(v);
        ++added;
    }
    return added;
}

const std::vector<ShaderVariantKey>& ShaderLibrary::warmed() { return list(); }
void ShaderLibrary::clear() { list().clear(); }

}  // namespace rb
