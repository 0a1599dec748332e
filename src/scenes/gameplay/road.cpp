/*
 * Builds the road a run drives on: a root object whose ChunksSpawner receives chunk templates and
 * one ready-made start section per chapter. For each chapter, lookOf turns the record into
 * materials and mesh names, chunkTemplate wraps that look in callables with differing scenery, and
 * roadSurface lays the same asphalt, ground and rails for both kinds of section. A template
 * creates nothing until it is called with a scene and a parent, while the start sections exist at
 * once. Along z a section runs from 0 at its near end to the chunk length, so pieces are placed
 * from that origin.
 */
#include <string>
#include <vector>

#include "game/road/chunks_spawner.h"
#include "game/road/runner_chunk.h"
#include "game/run/game_manager.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/layers.h"
#include "scenes/scene_kit.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

constexpr float kRoadHalfWidth = 11.f;  // the rails; the car's body stays within ±9
// Used by index to name the start sections, so the order has to match the catalogue's chapters and
// the spawner's sets in buildRoad.
const char* const kChapterIds[] = {"highway", "forest", "desert", "snow"};

struct ChapterLook {
    std::shared_ptr<Material> road, markings, ground, rail, prop, propAlt, finish;
    std::string propMesh, propAltMesh;
};

ChapterLook lookOf(const ChapterRecord& ch) {
    ChapterLook l;
    l.road = Material::create(ch.id + "_road", rgba(ch.road));
    // Worn white on dark asphalt, a little dimmer on the pale snow road so it does not glare.
    l.markings = Material::create(ch.id + "_markings", ch.id == "snow" ? glm::vec4(0.8f, 0.82f, 0.85f, 1.f)
                                                                        : glm::vec4(0.92f, 0.92f, 0.88f, 1.f));
    l.ground = Material::create(ch.id + "_ground", rgba(ch.ground));
    l.rail = Material::create(ch.id + "_rail", {0.75f, 0.75f, 0.78f, 1.f});
    l.finish = Material::create("finish_banner", {0.95f, 0.95f, 0.95f, 1.f});
    // The scenery is chosen by id, and the last branch serves the highway as well as an id that
    // matches none of the others.
    if (ch.id == "forest") {
        l.prop = Material::create("pine", {0.12f, 0.32f, 0.14f, 1.f});
        l.propAlt = Material::create("oak", {0.22f, 0.42f, 0.16f, 1.f});
        l.propMesh = "pine_tree";
        l.propAltMesh = "round_tree";
    } else if (ch.id == "desert") {
        l.prop = Material::create("cactus", {0.35f, 0.55f, 0.25f, 1.f});
        l.propAlt = Material::create("rock", {0.62f, 0.45f, 0.3f, 1.f});
        l.propMesh = "cactus";
        l.propAltMesh = "rock";
    } else if (ch.id == "snow") {
        l.prop = Material::create("snow_pine", {0.85f, 0.9f, 0.95f, 1.f});
        l.propAlt = Material::create("ice_rock", {0.7f, 0.8f, 0.9f, 1.f});
        l.propMesh = "snowy_pine";
        l.propAltMesh = "rock";
    } else {
        l.prop = Material::create("lamp_post", {0.55f, 0.55f, 0.58f, 1.f});
        l.propAlt = Material::create("billboard", {0.9f, 0.55f, 0.2f, 1.f});
        l.propMesh = "lamp_post";
        l.propAltMesh = "billboard";
    }
    return l;
}

// The part every road piece shares: the surface, the ground beside it and the side rails.
void roadSurface(Scene& s, Transform& parent, const ChapterLook& look, float length) {
    GameObject& road = meshObject(s, "Road", parent, {0.f, 0.f, length / 2}, {2 * kRoadHalfWidth, 0.2f, length},
                                  "road_six_lanes", look.road);
    // Appended behind the asphalt, so the markings are the second material of the road mesh; the
    // order matters.
    road.getComponent<MeshRenderer>()->materials.push_back(look.markings);
    meshObject(s, "Ground", parent, {0.f, -0.15f, length / 2}, {160.f, 0.1f, length}, "ground", look.ground);
    for (int side : {-1, 1}) {
        GameObject& rail = meshObject(s, side < 0 ? "RailLeft" : "RailRight", parent,
                                      {side * kRoadHalfWidth, 0.6f, length / 2}, {0.4f, 1.2f, length}, "rail", look.rail);
        rail.setTag("Wall");
        // The unit box takes the rail's own scale, so it covers 0.4 by 1.2 by the section's
        // length; unlike the chunk's trigger it is solid.
        box(rail, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, false, kLayerRail);
    }
}

// One chunk template: a road section with its scenery variant, the trigger the car crosses near
// its end (the chunk jumps ahead 1.5 s later, well behind the car) and a hidden finish section.
Template chunkTemplate(const ChapterLook& look, int variant, float length) {
    // The look is captured by value because the one in buildRoad's loop is gone by the time the
    // template runs; the copies still share the same materials.
    return [look, variant, length](Scene& s, Transform* parent) -> GameObject& {
        GameObject& chunk = s.createObject("Chunk", parent);
        auto& runner = chunk.addComponent<Runner_Chunk>();
        // Covers the last 10 units across the full width, so a car in any lane crosses it: a
        // length of 100 gives z 90 to 100.
        box(chunk, {0.f, 2.f, length - 5.f}, {2 * kRoadHalfWidth, 6.f, 10.f}, true, kLayerRoad);
        roadSurface(s, chunk.transform(), look, length);

        GameObject& props = s.createObject("Scenery", &chunk.transform());
        // Variants 0, 1 and 2 get 4, 6 and 8 rows, with one prop on each side of the road per row.
        const int count = 4 + variant * 2;
        for (int i = 0; i < count; ++i) {
            // Each row stands in the middle of its equal share of the length: 4 rows over 100 give
            // 12.5, 37.5, 62.5 and 87.5, which leaves half a gap at either end where chunks join.
            const float z = length * (i + 0.5f) / static_cast<float>(count);
            // Every third row uses the second prop, shifted by the variant: rows 0 and 3 in
            // variant 0, rows 2 and 5 in variant 1.
            const bool alt = (i + variant) % 3 == 0;
            for (int side : {-1, 1})
                meshObject(s, "Prop", props.transform(), {side * (kRoadHalfWidth + 6.f + 3.f * ((i + variant) % 2)), 0.f, z},
                           glm::vec3(1.f), alt ? look.propAltMesh : look.propMesh, alt ? look.propAlt : look.prop);
        }

        GameObject& finish = s.createObject("FinishSection", &chunk.transform());
        meshObject(s, "FinishBanner", finish.transform(), {0.f, 6.f, 0.f}, glm::vec3(1.f), "finish_banner", look.finish);
        meshObject(s, "FinishLine", finish.transform(), {0.f, 0.02f, 0.f}, {2 * kRoadHalfWidth, 0.05f, 2.f},
                   "checker_strip", look.finish);
        GameObject& end = s.createObject("EndPoint", &finish.transform());
        end.setTag("EndPoint");
        box(end, {0.f, 2.f, 0.f}, {2 * kRoadHalfWidth, 6.f, 2.f}, true, kLayerRoad);
        // Hidden with its end trigger inside it; the chunk's lastpatch keeps hold of the section
        // so that it can be switched on later.
        finish.setActive(false);
        runner.lastpatch = &finish;
        return chunk;
    };
}

}  // namespace

GameObject& buildRoad(Scene& s, GameData& data, GameManager& gm) {
    const RoadTuning& road = data.tuning.road;
    GameObject& root = s.createObject("chunksEnviroments");
    auto& spawner = root.addComponent<ChunksSpawner>();
    spawner.total_To_Spawn = road.chunksCreated;
    spawner.Spawning_Z_Factor = road.chunkLength;
    spawner.initial_OnChunks = road.chunksSwitchedOn;
    spawner.chapterSelection = &data.catalogue.chapterSelection;

    // Pointers to the spawner's own lists, so the templates go straight into them; the position is
    // the chapter's index.
    std::vector<Template>* sets[] = {&spawner.Chunks, &spawner.ForestChunks, &spawner.Desert, &spawner.SnowChunks};
    // The second bound keeps the index inside the four-entry arrays when the catalogue holds more
    // chapters.
    for (std::size_t c = 0; c < data.catalogue.chapters.size() && c < 4; ++c) {
        const ChapterLook look = lookOf(data.catalogue.chapters[c]);
        for (int v = 0; v < 3; ++v) sets[c]->push_back(chunkTemplate(look, v, road.chunkLength));

        GameObject& start = s.createObject(std::string("StartChunk_") + kChapterIds[c], &root.transform());
        roadSurface(s, start.transform(), look, road.chunkLength);
        // The first chapter's section starts switched on and the others off, and each is stored at
        // its chapter's index.
        start.setActive(c == 0);
        spawner.startChunk.push_back(&start);
    }
    gm.chunksEnviroments = &root;
    return root;
}


}  // namespace rb::scenes
