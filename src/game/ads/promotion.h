#pragma once
// One promoted game of the maker, as the promotion panels show it.
#include <string>

namespace rb::game {

struct PromotionEntry {
    std::string adName;
    std::string adImage;  // sprite name
    std::string adlink;   // its store page
};
using GamesData = PromotionEntry;  // the button's list
using AdsList = PromotionEntry;    // the slider's list

}  // namespace rb::game
