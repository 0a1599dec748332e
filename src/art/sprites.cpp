// Every UI sprite the scenes use, by name.
#include "art/art_tables.h"

namespace rb::art::detail {
namespace {

const std::string_view kSprites[] = {
    "panel", "button", "button_round", "slider_back", "slider_fill", "loading_bar",
    "heart", "ring", "flash", "timer", "finish_banner",
    // The promoted games' icons (settings.json names them).
    "promo_offroad", "promo_drift", "promo_convoy", "promo_rally",
    // The menus.
    "card", "coin", "gem", "store_icon", "hint_arrow", "stat_bar", "level_open", "level_selected",
    "level_locked", "lock", "star", "highlight", "check",
};

}  // namespace

std::span<const std::string_view> spriteTable() { return kSprites; }

}  // namespace rb::art::detail
