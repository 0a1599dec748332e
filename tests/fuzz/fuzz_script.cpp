// --script files: one JSON object of timed input per line
#include <algorithm>

#include "app/script_player.h"
#include "fuzz/fuzz_support.h"

// An empty script passes: the order check and the loop both hold for no actions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rb::app::ScriptAction;
    using rb::fuzz::expect;
    return rb::fuzz::fuzzOne(data, size, rb::app::ScriptPlayer::parse, [](const rb::app::ScriptPlayer& p) {
        const auto& actions = p.actions();
        // Only a step back in time fails; two actions at the same t are in order.
        expect(std::is_sorted(actions.begin(), actions.end(),
                              [](const ScriptAction& a, const ScriptAction& b) { return a.t < b.t; }),
               "actions in time order");
        for (const ScriptAction& a : actions) {
            expect(a.t >= 0 && rb::fuzz::finite(a.t), "times");
            // NaN fails here too, since both comparisons are false for it.
            expect(a.tilt >= -1.f && a.tilt <= 1.f, "tilt");
            expect(rb::fuzz::finite(a.point.x) && rb::fuzz::finite(a.point.y), "touch points");
            // An implication: only a click needs a button name, other kinds may leave it empty.
            expect(a.kind != ScriptAction::Kind::Click || !a.button.empty(), "named clicks");
        }
    });
}
