#pragma once
#include <string>

#include "platform/core/component.h"

namespace rb::game {

// Compiles the listed shader variants before the first frame so that the first run does not
// stutter when it meets them. No list, no work.
class PreLoadShader : public Component {
public:
    static constexpr const char* kResource = "NewShaders/NewShaderVariants";
    std::string dataDir;  // where the resources folder lives
    std::size_t warmedUp = 0;

    void start() override;
};

}  // namespace rb::game
