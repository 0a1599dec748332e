#pragma once
// The renderer's shaders and their variants. A variant is a shader name with keywords; the
// keywords become #defines. Programs are compiled on first use or ahead of it by warm-up, once.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/gl/gl_api.h"

namespace rb::gl {

// Keyword bits the shaders know.
// kAdditive is the renderer's own: glowing effects fade into the fog instead of taking its colour.
// Lists of variants to prepare name it "ADDITIVE".
enum Keyword : unsigned { kEmission = 1u, kFog = 2u, kAdditive = 4u };

enum class ShaderKind { Lit, Unlit, Trail, Particles, UI, Sky, Shadow, Count };

struct Program {
    GLuint id = 0;
    ShaderKind kind{};
    unsigned keywords = 0;
    // Uniform locations; -1 where the program has none.
    GLint viewProj = -1, cameraPos = -1, cameraForward = -1, sunDir = -1, sunColor = -1, ambientSky = -1, ambientGround = -1,
          fogColor = -1, fogRange = -1, skyColor = -1, invViewProj = -1, screen = -1, sprites = -1, glyphs = -1;
};

class ProgramCache {
public:
    ProgramCache() = default;
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // Throws std::runtime_error with the compiler's log when a program does not build.
    const Program& get(ShaderKind kind, unsigned keywords);
    // A variant by the names data files use ("Roadblaze/Lit", {"_EMISSION", "FOG"}; "ADDITIVE"
    // for glowing particles); false for a shader name the renderer does not have.
    bool warm(std::string_view shader, const std::vector<std::string>& keywords);
    std::size_t size() const { return programs_.size(); }

private:
    std::deque<Program> programs_;  // references stay valid as it grows
};

}  // namespace rb::gl
