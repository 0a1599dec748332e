// Every mesh the scenes use, by name. Vehicles cast a soft shadow on the road.
#include "art/art_tables.h"
#include "art/mesh_art.h"

namespace rb::art::detail {
namespace {

template <Mesh (*Make)(std::string_view)>
Mesh vehicle(std::string_view name) {
    Mesh m = Make(name);
    m.setCastsBlobShadow(true);
    return m;
}

const MeshEntry kMeshes[] = {
    // Road and its surroundings.
    {"road_six_lanes", roadSixLanes}, {"ground", ground}, {"rail", rail},
    {"finish_banner", finishBanner}, {"checker_strip", checkerStrip},
    // Props of the four chapters.
    {"lamp_post", lampPost}, {"billboard", billboard}, {"pine_tree", pineTree}, {"round_tree", roundTree},
    {"cactus", cactus}, {"rock", rock}, {"snowy_pine", snowyPine},
    // The player's cars and their parts.
    {"car_0", vehicle<car0>}, {"car_1", vehicle<car1>}, {"car_2", vehicle<car2>}, {"car_3", vehicle<car3>},
    {"car_4", vehicle<car4>}, {"wheel", wheel},
    {"steering_wheel", steeringWheel}, {"dashboard", dashboard}, {"light_strip", lightStrip},
    // Traffic.
    {"traffic_car", vehicle<trafficCar>}, {"traffic_van", vehicle<trafficVan>},
    {"traffic_truck", vehicle<trafficTruck>}, {"traffic_bus", vehicle<trafficBus>}, {"glass_box", glassBox},
    // Pickups.
    {"coin", coin}, {"nitro_can", nitroCan},
    // The menu's showroom.
    {"showroom_floor", showroomFloor}, {"podium", podium}, {"turntable", turntable},
};

}  // namespace

std::span<const MeshEntry> meshTable() { return kMeshes; }

}  // namespace rb::art::detail
