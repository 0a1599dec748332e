#pragma once
// A member made before a fixture's platform and ended after it: the game's statics start fresh
// and are reset again once nothing can set them any more.
#include "game/statics.h"

namespace rb::test {

struct FreshStatics {
    FreshStatics() { game::resetGameStatics(); }
    ~FreshStatics() { game::resetGameStatics(); }
    FreshStatics(const FreshStatics&) = delete;
    FreshStatics& operator=(const FreshStatics&) = delete;
};

}  // namespace rb::test
