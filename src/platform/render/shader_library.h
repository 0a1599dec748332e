#pragma once
// The shader variants the renderer has been asked to prepare before they are first drawn.
// Headless nothing compiles; the window backend compiles what is listed here when it starts and
// whenever the list grows.
#include <cstddef>
#include <string>
#include <vector>

namespace rb {

struct ShaderVariantKey {
    std::string shader;
    std::vector<std::string> keywords;
    friend bool operator==(const ShaderVariantKey&, const ShaderVariantKey&) = default;
};

class ShaderLibrary {
public:
    // Adds variants not already known; returns how many were new.
    static std::size_t warmUp(const std::vector<ShaderVariantKey>& variants);
    static const std::vector<ShaderVariantKey>& warmed();
    static void clear();
};

}  // namespace rb
