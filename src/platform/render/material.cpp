/*
 * Holds a material's keywords as an unsorted list searched linearly, and checks before adding so
 * that none is held twice.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace rb {

Material::Material(std::string n, const glm::vec4& c) : name(std::move(n)), color(c) {}

std::shared_ptr<Material> Material::create(std::string name, const glm::vec4& color) {
    return std::make_shared<Material>(std::move(name), color);
}

// Enabling is not counted: a repeat keeps the first position, and one disable undoes any number of
// enables.
void Material::enableKeyword(std::string_view keyword) {
    if (!isKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace rb
