#pragma once
// Surface data shared by every renderer that holds it: switching a keyword on one shared material
// lights up every renderer using it (all the brake lights of a car at once).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace rb {

class Material {
public:
    explicit Material(std::string name = {}, const glm::vec4& color = glm::vec4(1.f));
    static std::shared_ptr<Material> create(std::string name, const glm::vec4& color = glm::vec4(1.f));

    std::string name;
    glm::vec4 color{1.f};
    // Added to the lit colour while the "_EMISSION" keyword is on.
    glm::vec4 emissionColor{0.f, 0.f, 0.f, 1.f};

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }  // in enabling order

private:
    std::vector<std::string> keywords_;
};

}  // namespace rb
