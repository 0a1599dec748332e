/*
 * Turns the car object on a short delay after each enable, through a call the constructor binds by
 * name.
 */
#include "game/menus/car_selection_script.h"

namespace rb::game {

CarSelectionScript::CarSelectionScript() { bind("ShowCarModel", &CarSelectionScript::ShowCarModel); }

void CarSelectionScript::onEnable() { invoke("ShowCarModel", kShowDelay); }

void CarSelectionScript::ShowCarModel() { carObject->setActive(true); }

void CarSelectionScript::listReferences(ReferenceList& refs) const {
    refs("carObject", carObject);
}

}  // namespace rb::game
