#pragma once
// Names that the game code, the scene builders and the reports share: the scenes in build order
// and the ways to play, each with the name it is written as.
#include <string_view>

namespace rb::game {

inline constexpr std::string_view kBootScene = "Boot";
inline constexpr std::string_view kMenuScene = "UI";
inline constexpr std::string_view kGameplayScene = "GamePlay";

enum class Gametype : int { infinite = 0, Mission = 1, Challenge = 2, freeMode = 3 };
// Traffic direction; TimeAttack and Bomb exist as values and are never chosen.
enum class Mode : int { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };

constexpr std::string_view toString(Gametype t) {
    switch (t) {
        case Gametype::infinite: return "infinite";
        case Gametype::Mission: return "Mission";
        case Gametype::Challenge: return "Challenge";
        case Gametype::freeMode: return "freeMode";
    }
    return "";
}

constexpr std::string_view toString(Mode m) {
    switch (m) {
        case Mode::OneWay: return "OneWay";
        case Mode::TwoWay: return "TwoWay";
        case Mode::TimeAttack: return "TimeAttack";
        case Mode::Bomb: return "Bomb";
    }
    return "";
}

}  // namespace rb::game
