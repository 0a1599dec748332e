// Every UI sprite the scenes use, by name.
#include "art/art_tables.h"

namespace rb::art::detail {
namespace {

const std::string_view kSprites[] = {
    "panel", "button", "button_round", "slider_back", "slider_fill", "loading_bar",
    "heart", "ring", "flash", "timer", "finish_banner",
    // The promoted games' icons (settings.json names them).
    "promo_offroad", "promo_drift", "promo_convoy", "promo_rally",
};

}  // namespace

std::span<const std::string_view> spriteTable() { return kSprites; }

}  // namespace rb::art::detail
