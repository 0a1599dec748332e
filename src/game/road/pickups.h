#pragma once
// One entry of the pickup pool's group list: a group template and how many copies to make.
#include "platform/core/engine.h"

namespace rb::game {

struct PickUps {
    Template trafficCar;  // builds one pickup group; its root carries a PickUp_Obj
    int frequence = 1;    // copies made at the start of the run
};

}  // namespace rb::game
