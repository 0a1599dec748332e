/*
 * Switches the camera's first child, which must be the snowfall, on or off at each enabling; a
 * chapter change in between goes unnoticed until the next one.
 */
#include "game/vehicle/snow_camera.h"

#include "game/profile/catalogue.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace rb::game {

namespace {
constexpr int kSnowChapter = 3;
}

void SnowCamera::onEnable() {
    GameObject& snowfall = transform().child(0).gameObject();
    // Without a chapter selection it does not snow.
    snowfall.setActive(chapterSelection && chapterSelection->CurrentChapter == kSnowChapter);
}

void SnowCamera::listReferences(ReferenceList& refs) const {
    refs("chapterSelection", chapterSelection);
}

}  // namespace rb::game
