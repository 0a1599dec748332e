// data/resources/NewShaders/NewShaderVariants.json
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "game/profile/settings.h"

// An empty list of variants passes, and so does a shader without keywords.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rb::game;
    using rb::fuzz::expect;
    return rb::fuzz::fuzzOne(data, size, parseShaderVariants, [](const std::vector<ShaderVariant>& variants) {
        for (const auto& v : variants) {
            expect(!v.shader.empty(), "named shaders");
            for (std::size_t i = 0; i < v.keywords.size(); ++i) {
                expect(!v.keywords[i].empty(), "named keywords");
                // Counts each keyword over the whole list of its own variant, so a repeat gives 2
                // and fails; two variants may share a keyword.
                expect(std::count(v.keywords.begin(), v.keywords.end(), v.keywords[i]) == 1, "keywords listed once");
            }
        }
    });
}
