#pragma once
// One entry of the traffic pool's car list: a car template and how many copies to make.
#include "platform/core/engine.h"

namespace rb::game {

struct TrafficCars {
    Template trafficCar;  // builds one traffic car; its root carries a Kesh_TrafficCar
    int frequence = 1;    // copies made at the start of the run
};

}  // namespace rb::game
