#pragma once
// The mesh makers behind the table in meshes.cpp, one per mesh name.
#include <string_view>

#include "art/mesh_builder.h"
#include "platform/render/mesh.h"

namespace rb::art {

// The road and what lines it (road_meshes.cpp).
Mesh roadSixLanes(std::string_view name);
Mesh ground(std::string_view name);
Mesh rail(std::string_view name);
Mesh finishBanner(std::string_view name);
Mesh checkerStrip(std::string_view name);

// The chapters' roadside (prop_meshes.cpp).
Mesh lampPost(std::string_view name);
Mesh billboard(std::string_view name);
Mesh pineTree(std::string_view name);
Mesh snowyPine(std::string_view name);
Mesh roundTree(std::string_view name);
Mesh cactus(std::string_view name);
Mesh rock(std::string_view name);

// Cars, traffic, their parts and the pickups (vehicle_meshes.cpp).
Mesh car0(std::string_view name);
Mesh car1(std::string_view name);
Mesh car2(std::string_view name);
Mesh car3(std::string_view name);
Mesh car4(std::string_view name);
Mesh wheel(std::string_view name);
Mesh steeringWheel(std::string_view name);
Mesh dashboard(std::string_view name);
Mesh lightStrip(std::string_view name);
Mesh glassBox(std::string_view name);
Mesh trafficCar(std::string_view name);
Mesh trafficVan(std::string_view name);
Mesh trafficTruck(std::string_view name);
Mesh trafficBus(std::string_view name);
Mesh coin(std::string_view name);
Mesh nitroCan(std::string_view name);

// The menu's showroom (showroom_meshes.cpp): unit pieces its builder scales.
Mesh showroomFloor(std::string_view name);
Mesh podium(std::string_view name);
Mesh turntable(std::string_view name);

}  // namespace rb::art
