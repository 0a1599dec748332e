#pragma once
// Values that outlive scene loads but not the process.
#include <string>

namespace rb::game {

struct MyGlobalValues {
    static inline std::string rewardType = "doublecoins";
    static inline int selectedLvl = 1;
};

}  // namespace rb::game
