/*
 * Builds the object graph of one run in a single pass: helpers make the road templates, the sound
 * sources and the player's car, then buildGameplayScene adds the cameras and the interface and
 * connects everything to one GameManager. Tuning numbers are copied from GameData into the
 * components, while the catalogue's lists and selections are handed over by address, so GameData
 * has to outlive the scene. Control comes back through button callbacks that hold plain pointers
 * to the GameManager, the player or a panel's script. Order matters: sound is built before the
 * car, the car before the traffic, and canvas children in the order they are to be drawn.
 */
#include <array>
#include <string>
#include <vector>

#include "art/art.h"
#include "game/audio/sounds_manager.h"
#include "game/profile/game_stats.h"
#include "game/road/chunks_spawner.h"
#include "game/road/pickup_pooling.h"
#include "game/road/side_cut_score_script.h"
#include "game/road/runner_chunk.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_manager.h"
#include "game/run/animation_event.h"
#include "game/run/cutscene_time.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "game/run/level_up.h"
#include "game/run/mission_complete_script.h"
#include "game/run/level_description_script.h"
#include "game/run/pause_pannel_script.h"
#include "game/run/resume_countdown.h"
#include "game/run/tutorial_manager.h"
#include "game/vehicle/camera_control.h"
#include "game/vehicle/camera_follow2.h"
#include "game/vehicle/camon.h"
#include "game/vehicle/inside_camera_follow.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/new_smooth_follow.h"
#include "game/vehicle/pickups_collision.h"
#include "game/vehicle/player_gear_system.h"
#include "game/vehicle/snow_camera.h"
#include "game/vehicle/steering_wheel_rotate.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"
#include "platform/ui/event_system.h"
#include "scenes/gameplay_parts.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"
#include "scenes/ui_builder.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

// The road surface is twice this wide, 22 units, and the rails are centred on the edge at ±11. A
// rail is 0.4 thick, so its inner face is at 10.8. With the body centre at its limit of 9 and the
// body box 2 wide, the car's side reaches 10, which leaves 0.8 of clearance. Narrowing the road or
// widening the car uses up that margin.
constexpr float kRoadHalfWidth = 11.f;  // the rails; the car's body stays within ±9
// Names the start chunks by position and must keep the order of the `sets` table in buildRoad. The
// look of a chapter does not come from here: lookOf goes by the id stored in the record.
const char* const kChapterIds[] = {"highway", "forest", "desert", "snow"};

glm::vec4 rgba(const glm::vec3& c, float a = 1.f) { return {c, a}; }

// Adds a renderer with one material slot. The material is shared, not cloned, so passing the same
// pointer to several objects lets one later change recolour them all; the brake lights are built
// that way.
MeshRenderer& mesh(GameObject& o, const std::string& meshName, std::shared_ptr<Material> material) {
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = art::mesh(meshName);
    r.materials.push_back(std::move(material));
    return r;
}

// Position and scale are set on the new object's own transform, so anything parented under it
// later would inherit the scale. That is why groups such as "Scenery" or "PlainBodies" are plain
// unscaled objects and the stretched meshes are leaves.
GameObject& meshObject(Scene& s, const std::string& name, Transform& parent, const glm::vec3& pos,
                       const glm::vec3& scale, const std::string& meshName, std::shared_ptr<Material> material) {
    GameObject& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalScale(scale);
    mesh(o, meshName, std::move(material));
    return o;
}

// The layer is set on the object, not on the collider, so an object can serve one collision layer.
// Where the car needs two layers, the boxes sit on two objects, body and model.
BoxCollider& box(GameObject& o, const glm::vec3& center, const glm::vec3& size, bool trigger, int layer) {
    auto& c = o.addComponent<BoxCollider>();
    c.setCenter(center);
    c.setSize(size);
    c.setIsTrigger(trigger);
    o.setLayer(layer);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Road

struct ChapterLook {
    // Shared by all the chunks of a chapter: copying a ChapterLook copies the pointers, not the
    // materials.
    std::shared_ptr<Material> road, ground, rail, prop, propAlt, finish;
    std::string propMesh, propAltMesh;
};

// Road, ground and rail materials are named after the chapter id, and the road and ground colours
// come from the record. The scenery is chosen by comparing the id, and the last branch takes any
// id that is not forest, desert or snow, so a new chapter gets lamp posts and billboards until it
// has a branch of its own.
ChapterLook lookOf(const ChapterRecord& ch) {
    ChapterLook l;
    l.road = Material::create(ch.id + "_road", rgba(ch.road));
    l.ground = Material::create(ch.id + "_ground", rgba(ch.ground));
    l.rail = Material::create(ch.id + "_rail", {0.75f, 0.75f, 0.78f, 1.f});
    l.finish = Material::create("finish_banner", {0.95f, 0.95f, 0.95f, 1.f});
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
    // A road piece has its origin at its near edge, not in its middle: with a length of 100 the
    // surface is centred at z = 50 and scaled to 100. The chunk trigger and the scenery rows count
    // from that same near edge, so moving the origin means changing them too.
    meshObject(s, "Road", parent, {0.f, 0.f, length / 2}, {2 * kRoadHalfWidth, 0.2f, length}, "road_six_lanes", look.road);
    meshObject(s, "Ground", parent, {0.f, -0.15f, length / 2}, {160.f, 0.1f, length}, "ground", look.ground);
    for (int side : {-1, 1}) {
        GameObject& rail = meshObject(s, side < 0 ? "RailLeft" : "RailRight", parent,
                                      {side * kRoadHalfWidth, 0.6f, length / 2}, {0.4f, 1.2f, length}, "rail", look.rail);
        // The rail's box is a solid unit cube at its centre, because the rail's transform already
        // carries the real dimensions. Giving the box the full length as well would apply the
        // length twice.
        rail.setTag("Wall");
        box(rail, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, false, kLayerRail);
    }
}

// One chunk template: a road section with its scenery variant, the trigger the car crosses near
// its end (the chunk jumps ahead 1.5 s later, well behind the car) and a hidden finish section.
Template chunkTemplate(const ChapterLook& look, int variant, float length) {
    // The look is captured by value because the template is stored in the spawner and can be
    // called long after the loop variable in buildRoad is gone. The copies hold shared pointers,
    // so the materials stay alive with the template. The Scene is a parameter rather than a
    // capture, so each call builds into the scene it is given.
    return [look, variant, length](Scene& s, Transform* parent) -> GameObject& {
        GameObject& chunk = s.createObject("Chunk", parent);
        auto& runner = chunk.addComponent<Runner_Chunk>();
        // The trigger is 10 deep and centred 5 before the far end, so it fills the last 10 units
        // of the chunk: for a length of 100, z = 90 to 100. It is as wide as the road, so the car
        // crosses it in whatever lane it is.
        box(chunk, {0.f, 2.f, length - 5.f}, {2 * kRoadHalfWidth, 6.f, 10.f}, true, kLayerRoad);
        roadSurface(s, chunk.transform(), look, length);

        GameObject& props = s.createObject("Scenery", &chunk.transform());
        // Variants 0, 1 and 2 get 4, 6 and 8 rows, and each row puts a prop on both sides, so a
        // chunk holds 8, 12 or 16 props.
        const int count = 4 + variant * 2;
        for (int i = 0; i < count; ++i) {
            // Rows sit in the middle of equal slices. With a length of 100 and 4 rows they fall at
            // 12.5, 37.5, 62.5 and 87.5, leaving half a gap at each end, so two chunks of the same
            // variant join without a visible break in the spacing.
            const float z = length * (i + 0.5f) / static_cast<float>(count);
            // Every third row uses the alternative prop, shifted by the variant: rows 0 and 3 in
            // variant 0, rows 2 and 5 in variant 1, rows 1, 4 and 7 in variant 2.
            const bool alt = (i + variant) % 3 == 0;
            // Rows alternate between 17 and 20 units from the centre line (11 + 6, plus 3 when i +
            // variant is odd), the same on both sides. Both distances are well outside the rails
            // at 11.
            for (int side : {-1, 1})
                meshObject(s, "Prop", props.transform(), {side * (kRoadHalfWidth + 6.f + 3.f * ((i + variant) % 2)), 0.f, z},
                           glm::vec3(1.f), alt ? look.propAltMesh : look.propMesh, alt ? look.propAlt : look.prop);
        }

        // The section has no offset of its own, so the banner, the line and the end trigger stand
        // at the near edge of the chunk, where the car enters it.
        GameObject& finish = s.createObject("FinishSection", &chunk.transform());
        meshObject(s, "FinishBanner", finish.transform(), {0.f, 6.f, 0.f}, {2 * kRoadHalfWidth, 1.5f, 0.3f},
                   "finish_banner", look.finish);
        meshObject(s, "FinishLine", finish.transform(), {0.f, 0.02f, 0.f}, {2 * kRoadHalfWidth, 0.05f, 2.f},
                   "checker_strip", look.finish);
        GameObject& end = s.createObject("EndPoint", &finish.transform());
        end.setTag("EndPoint");
        box(end, {0.f, 2.f, 0.f}, {2 * kRoadHalfWidth, 6.f, 2.f}, true, kLayerRoad);
        // Switched off as a whole, so the EndPoint trigger is inactive along with the banner and
        // an ordinary chunk cannot end the run. Runner_Chunk gets the handle as `lastpatch`. Each
        // call of the template builds a section of its own, so switching one on leaves the other
        // chunks alone.
        finish.setActive(false);
        runner.lastpatch = &finish;
        return chunk;
    };
}

// Fills the spawner with templates and creates the first stretch of road at once. The root is
// returned and the spawner goes out through the reference, which is written on every call.
GameObject& buildRoad(Scene& s, GameData& data, ChunksSpawner*& spawnerOut) {
    const RoadTuning& road = data.tuning.road;
    GameObject& root = s.createObject("chunksEnviroments");
    auto& spawner = root.addComponent<ChunksSpawner>();
    spawner.total_To_Spawn = road.chunksCreated;
    spawner.Spawning_Z_Factor = road.chunkLength;
    spawner.initial_OnChunks = road.chunksSwitchedOn;
    // The address is passed, not the current value, so a chapter chosen after the scene is built
    // is still seen.
    spawner.chapterSelection = &data.catalogue.chapterSelection;

    // Entry c here, entry c of kChapterIds and chapter c of the catalogue have to mean the same
    // chapter. The limit of 4 in the loop keeps both tables in range if the catalogue grows, and a
    // fifth chapter is skipped until both tables have an entry for it.
    std::vector<Template>* sets[] = {&spawner.Chunks, &spawner.ForestChunks, &spawner.Desert, &spawner.SnowChunks};
    for (std::size_t c = 0; c < data.catalogue.chapters.size() && c < 4; ++c) {
        const ChapterLook look = lookOf(data.catalogue.chapters[c]);
        // Three scenery variants per chapter, so four chapters give twelve templates.
        for (int v = 0; v < 3; ++v) sets[c]->push_back(chunkTemplate(look, v, road.chunkLength));

        // A start chunk is bare road: it has no Runner_Chunk, no trigger and no scenery. It is
        // built as a real object rather than stored as a template, so there is road under the car
        // from the outset.
        GameObject& start = s.createObject(std::string("StartChunk_") + kChapterIds[c], &root.transform());
        roadSurface(s, start.transform(), look, road.chunkLength);
        // Chapter 0 is visible by default and the others are built but switched off. They are
        // pushed in chapter order, so an index into `startChunk` is a chapter index.
        start.setActive(c == 0);
        spawner.startChunk.push_back(&start);
    }
    spawnerOut = &spawner;
    return root;
}

// ---------------------------------------------------------------------------------------------
// Sound

std::shared_ptr<AudioClip> clip(const std::string& name) { return art::clip(name); }

// Each source gets a child object of its own, so its clip, volume and loop flag can change without
// touching another sound. Starting on wake is switched off here, and a caller that wants it has to
// turn it back on after the call, as the music does.
AudioSource& source(Scene& s, const std::string& name, Transform& parent, bool loop = false) {
    auto& a = s.createObject(name, &parent).addComponent<AudioSource>();
    a.playOnAwake = false;
    a.setLoop(loop);
    return a;
}

SoundsManager& buildSound(Scene& s) {
    GameObject& o = s.createObject("SoundsManager");
    auto& sm = o.addComponent<SoundsManager>();
    sm.audioSource = &source(s, "audioSource", o.transform());
    // The engine loop has its clip and volume ready but does not start by itself. The same source
    // is also handed to the GameManager at the end of the scene, so two components share it and a
    // volume set by one is heard by the other.
    auto& engine = source(s, "EngineSource", o.transform(), true);
    engine.setClip(clip("engine_loop"));
    engine.setVolume(0.6f);
    sm.EngineSource = &engine;
    auto& bg = source(s, "bgSource", o.transform(), true);
    bg.setClip(clip("gameplay_music"));
    bg.playOnAwake = true;
    sm.bgSource = &bg;
    sm.boosterSource = &source(s, "boosterSource", o.transform());
    sm.pickUpSource = &source(s, "pickUpSource", o.transform());
    sm.InClip = clip("InClip");
    sm.OutClip = clip("OutClip");
    sm.BtnSound = clip("BtnSound");
    sm.TickSound = clip("TickSound");
    sm.Right = clip("Right");
    sm.Left = clip("Left");
    sm.Purchase = clip("Purchase");
    sm.Sensitivity = clip("Sensitivity");
    sm.crashSound = clip("crashSound");
    sm.PassCarSound = clip("PassCarSound");
    sm.prefectSound = clip("prefectSound");
    sm.BrakeSound = clip("BrakeSound");
    sm.resumesound = clip("resumesound");
    sm.carPurchaseSound = clip("carPurchaseSound");
    sm.startGamesound = clip("startGamesound");
    sm.BoosterpickupSound = clip("BoosterpickupSound");
    sm.CoinPickUpSound = clip("CoinPickUpSound");
    return sm;
}

// ---------------------------------------------------------------------------------------------
// The player's car

struct Car {
    // These pointers own nothing: the scene owns the objects, and this struct only carries them
    // from buildCar to the wiring code.
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* model = nullptr;
    MyPlayer* player = nullptr;
    // The three lists run in parallel with the catalogue: element i of each belongs to car i.
    // Reordering or skipping entries in one of them would pair a car with another car's effects.
    std::vector<Handle<GameObject>> cars, gearNitro, boosterParticle;
    GameObject* campos = nullptr;
    GameObject* zoomPoint = nullptr;
    GameObject* dashPoint = nullptr;
    GameObject* plainBodies = nullptr;
    std::array<GameObject*, 3> nosBodies{};
};

// The car is nested in three levels. The root carries the Rigidbody and travels along z, the body
// below it takes the lane position and the tilt, and the model below that holds what is seen. What
// should follow the lane hangs from the body, and what should hold the middle of the road hangs
// from the root.
Car buildCar(Scene& s, GameData& data, SoundsManager& sound) {
    Car car;
    const CarTuning& t = data.tuning.car;
    GameObject& root = s.createObject("PlayerCar");
    root.setTag("MainPlayer");
    root.transform().setLocalPosition({0.f, 0.5f, 20.f});
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(1200.f);
    // With gravity off and the y position frozen, the car keeps its starting height of 0.5
    // whatever it touches. The frozen x is what leaves sideways movement to the child body.
    rb.setUseGravity(false);
    // Forward motion is the body's velocity; lanes are positions of the child body, not of this.
    rb.setConstraints(Constraints::FreezePositionX | Constraints::FreezePositionY | Constraints::FreezeRotation);
    auto& player = root.addComponent<MyPlayer>();
    player.minSpeed = t.minSpeed;
    player.maxSpeed = t.maxSpeed;
    player.tiltSpeed = t.tiltSpeed;
    player.speedOffset = t.speedOffset;
    player.returnOffset = t.returnOffset;
    player.zRot = t.zRot;
    player.bodyTiltValue = t.bodyTiltValue;
    player.minBoundary = t.minBoundary;
    player.maxBoundary = t.maxBoundary;
    player.soundManage = &sound;

    GameObject& body = s.createObject("body", &root.transform());
    body.setTag("body");
    box(body, {0.f, 0.7f, 0.f}, {2.f, 1.4f, 4.4f}, false, kLayerPlayer);
    for (const char* name : {"TrailLeft", "TrailRight"}) {
        GameObject& tr = s.createObject(name, &body.transform());
        // The sixth character tells the two names apart: "TrailLeft"[5] is 'L' and "TrailRight"[5]
        // is 'R'. Renaming the objects can therefore put both trails on the same side.
        tr.transform().setLocalPosition({name[5] == 'L' ? -0.8f : 0.8f, 0.05f, -1.9f});
        auto& trail = tr.addComponent<Trail>();
        trail.emitting = false;
        trail.width = 0.25f;
        trail.color = {0.1f, 0.1f, 0.1f, 0.8f};
    }

    GameObject& model = s.createObject("CarModel", &body.transform());
    model.setTag("Player");
    // A second, slightly smaller box with its own tag and layer, inside the body's box. Code that
    // tests a tag or a layer can so tell a hit on the "body" from one on the "Player" model.
    box(model, {0.f, 0.7f, 0.f}, {1.9f, 1.3f, 4.3f}, false, kLayerPlayerModel);
    // One material serves both lamps of every car, so the player script needs a single entry in
    // BrakeLight and lights the right lamps whichever car is showing.
    auto brake = Material::create("brake_light", {0.6f, 0.f, 0.f, 1.f});
    brake->emissionColor = {1.f, 0.1f, 0.05f, 1.f};
    player.BrakeLight.push_back(brake);
    const glm::vec4 paints[] = {{0.85f, 0.1f, 0.1f, 1.f}, {0.1f, 0.35f, 0.85f, 1.f}, {0.95f, 0.75f, 0.1f, 1.f},
                                {0.15f, 0.15f, 0.17f, 1.f}, {0.95f, 0.45f, 0.05f, 1.f}};
    // The paint bodies have a parent of their own so that all of them can be hidden in one step.
    // The nitro shells, tyres and steering wheel are siblings of this group, not children, and
    // stay visible when it is switched off.
    GameObject& plain = s.createObject("PlainBodies", &model.transform());
    car.plainBodies = &plain;
    // There is one body per catalogue car, all at the same spot, so no more than one should be
    // active at a time. Paints repeat after five: car 5 is painted like car 0.
    for (std::size_t i = 0; i < data.catalogue.cars.size(); ++i) {
        const std::string id = std::to_string(i);
        GameObject& c = meshObject(s, "Car_" + id, plain.transform(), {0.f, 0.f, 0.f}, glm::vec3(1.f), "car_" + id,
                                   Material::create("car_paint_" + id, paints[i % 5]));
        for (int side : {-1, 1})
            meshObject(s, "BrakeLight", c.transform(), {side * 0.7f, 0.8f, -2.2f}, {0.3f, 0.12f, 0.05f},
                       "light_strip", brake);
        // All start hidden; the list goes to the GameManager as Cars, in catalogue order.
        c.setActive(false);
        car.cars.push_back(&c);
    }
    // Under nitro one of three glowing shells replaces the paint.
    const glm::vec4 nosColours[] = {{0.2f, 0.6f, 1.f, 1.f}, {0.9f, 0.2f, 0.9f, 1.f}, {0.2f, 1.f, 0.5f, 1.f}};
    // A shell is scaled to 1.02, a little larger than the body it stands in for, and there are
    // three for all cars together rather than three per car. The emission keyword is enabled here
    // because the shells are meant to glow whenever they are shown.
    for (int k = 0; k < 3; ++k) {
        auto m = Material::create("nitro_shell_" + std::to_string(k), nosColours[k]);
        m->emissionColor = nosColours[k];
        m->enableKeyword("_EMISSION");
        GameObject& nb = meshObject(s, "NosBody_" + std::to_string(k), model.transform(), {0.f, 0.f, 0.f},
                                    glm::vec3(1.02f), "car_nitro_shell", m);
        nb.setActive(false);
        car.nosBodies[static_cast<std::size_t>(k)] = &nb;
    }
    GameObject& tyres = s.createObject("tyre", &model.transform());
    tyres.setTag("tyre");
    auto tyreMat = Material::create("tyre", {0.08f, 0.08f, 0.08f, 1.f});
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            meshObject(s, "Wheel", tyres.transform(), {x, 0.35f, z}, {0.3f, 0.7f, 0.7f}, "wheel", tyreMat);
    GameObject& wheel = s.createObject("SteeringWheel", &model.transform());
    wheel.transform().setLocalPosition({-0.35f, 1.f, 0.5f});
    wheel.addComponent<SteeringWheelRotate>();
    mesh(wheel, "steering_wheel", tyreMat);
    player.SteeringMove = &wheel;

    auto flame = Material::create("nitro_flame", {0.3f, 0.6f, 1.f, 1.f});
    // Each car gets its own exhaust pair, but they hang from the body and not from the car's mesh,
    // since the meshes can be hidden under nitro and would take the flames with them.
    for (std::size_t i = 0; i < data.catalogue.cars.size(); ++i) {
        const std::string id = std::to_string(i);
        GameObject& gn = s.createObject("GearNitro_" + id, &body.transform());
        gn.transform().setLocalPosition({0.f, 0.4f, -2.3f});
        gn.addComponent<Particles>().color = {1.f, 0.6f, 0.2f, 1.f};
        gn.setActive(false);
        car.gearNitro.push_back(&gn);
        GameObject& bp = s.createObject("boosterParticle_" + id, &body.transform());
        bp.transform().setLocalPosition({0.f, 0.4f, -2.4f});
        bp.addComponent<Particles>().color = flame->color;
        bp.setActive(false);
        car.boosterParticle.push_back(&bp);
    }

    // Pickups: the car collects coins and nitro with its body box.
    auto& collect = root.addComponent<PickUpsCollision>();
    collect.soundManage = &sound;
    // The collector gets both sides of the swap, the group of painted bodies and the three shells,
    // so it can hide one and show the other without searching the scene.
    collect.simplebody = car.plainBodies;
    for (int k = 0; k < 3; ++k) collect.nosbody[static_cast<std::size_t>(k)] = car.nosBodies[static_cast<std::size_t>(k)];
    GameObject& coinFx = s.createObject("coinParticle", &body.transform());
    auto& coinParticles = coinFx.addComponent<Particles>();
    // Pickup effects play once instead of looping, and their objects start inactive, so building
    // the car does not set them off.
    coinParticles.loop = false;
    coinParticles.color = {1.f, 0.85f, 0.2f, 1.f};
    coinFx.setActive(false);
    GameObject& nitroFx = s.createObject("boosterPickupParticle", &body.transform());
    auto& nitroParticles = nitroFx.addComponent<Particles>();
    nitroParticles.loop = false;
    nitroParticles.color = {0.3f, 0.6f, 1.f, 1.f};
    nitroFx.setActive(false);
    collect.coinParticle = &coinFx;
    collect.boosterParticle = &nitroFx;

    // Camera anchors: the chase point with its opening sweep, the zoom point and the driver's eye.
    GameObject& campos = s.createObject("Campos1", &root.transform());
    campos.setTag("Campos1");
    campos.transform().setLocalPosition({0.f, 3.2f, -7.5f});
    campos.transform().setLocalEulerAngles({10.f, 0.f, 0.f});
    // The sweep takes 3 seconds, from a point ahead of the car looking back (z = 12, yaw 200) to
    // behind it. Its last keys repeat the anchor's resting pose, position (0, 3.2, -7.5) and pitch
    // 10, so the camera does not jump when the animation ends. Change the pose and these keys
    // together.
    auto intro = AnimationClip::create("camera_intro");
    intro->keyPosition("", 0.f, {6.f, 5.f, 12.f}).keyPosition("", 3.f, {0.f, 3.2f, -7.5f});
    intro->keyRotation("", 0.f, {15.f, 200.f, 0.f}).keyRotation("", 3.f, {10.f, 0.f, 0.f});
    auto ctrl = AnimatorController::create();
    ctrl->addState("Intro", intro);
    auto& anim = campos.addComponent<Animator>();
    anim.setController(ctrl);
    // Left disabled, so that the anchor keeps its resting pose and the sweep waits until something
    // enables it.
    anim.setEnabled(false);
    // The chase and zoom anchors belong to the root, so a lane change moves the car across the
    // picture. The driver's eye just below belongs to the body and moves and leans with it.
    GameObject& zoom = s.createObject("ZoomPoint", &root.transform());
    zoom.transform().setLocalPosition({0.f, 2.2f, -5.f});
    GameObject& dash = s.createObject("DashPoint", &body.transform());
    dash.transform().setLocalPosition({-0.35f, 1.15f, 0.1f});

    car.root = &root;
    car.body = &body;
    car.model = &model;
    car.player = &player;
    car.campos = &campos;
    car.zoomPoint = &zoom;
    car.dashPoint = &dash;
    return car;
}

// The cameras share one set of fog distances. The far clip at 1500 lies beyond the end of the fog
// at 900, so distant road has faded into the fog colour before it is cut off. The MainCamera tag
// is put on every camera made here, and a caller that does not want it has to replace it.
GameObject& cameraObject(Scene& s, const std::string& name, float fov, const ChapterRecord& look, bool active) {
    GameObject& o = s.createObject(name);
    o.setTag("MainCamera");
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = fov;
    cam.clearColor = rgba(look.sky);
    cam.fog = true;
    cam.fogColor = rgba(look.fog);
    cam.fogStart = 150.f;
    cam.fogEnd = 900.f;
    cam.farClip = 1500.f;
    o.setActive(active);
    return o;
}

}  // namespace

// The run: road, car, cameras, sound, the head-up display with its panels, the briefing and the
// tutorial. Traffic and pickups join with their pools.
void buildGameplayScene(Scene& scene, GameData& data) {
    // References returned by createObject and addComponent are kept while many more objects are
    // added, and callbacks keep pointers to them after this function returns. The scene therefore
    // has to keep objects and components at fixed addresses.
    Scene& s = scene;
    Catalogue& cat = data.catalogue;

    // The run controller comes first so that its start step (which picks the chapter and the
    // mission length) runs before the road's.
    GameObject& gmObj = s.createObject("GameManager");
    auto& gm = gmObj.addComponent<GameManager>();
    s.createObject("GameStats").addComponent<GameStats>();
    s.createObject("EventSystem").addComponent<EventSystem>();

    GameObject& sun = s.createObject("Sun");
    sun.transform().setLocalEulerAngles({50.f, -30.f, 0.f});
    sun.addComponent<Light>().intensity = 1.1f;

    auto& gears = s.createObject("PlayerGearSystem").addComponent<PlayerGearSystem>();
    // The gears are copied in tuning order, which becomes their index in currentGear. The braces
    // fill number, speed and torque by position, so the order of those three values matters.
    for (const GearTuning& g : data.tuning.gears) gears.currentGear.push_back({g.gearNo, g.speed, g.gearTorque});

    SoundsManager& sound = buildSound(s);
    // The car takes the sound manager by reference and the traffic takes the car's body, which
    // fixes the order of these three calls.
    Car car = buildCar(s, data, sound);

    ChunksSpawner* spawner = nullptr;
    GameObject& road = buildRoad(s, data, spawner);

    TrafficParts traffic = buildTrafficAndPickups(s, data, *car.body);

    // Cameras: chase (element 0), zoom, dashboard, and the follow camera of the ending.
    const ChapterRecord& look0 = cat.chapters.front();
    // All four cameras start with the sky and fog of the first chapter, so the catalogue must hold
    // at least one. This is the one that starts active; the other three are built switched off, so
    // the scene opens with a single view.
    GameObject& chase = cameraObject(s, "ChaseCamera", 60.f, look0, true);
    auto& follow2 = chase.addComponent<CameraFollow2>();
    follow2.rotationDamping = 4.f;
    // The snow is a child of the chase camera, so it travels with the view instead of being left
    // behind on the road, and it goes off when that camera does.
    GameObject& snowfall = s.createObject("Snowfall", &chase.transform());
    snowfall.addComponent<Particles>().color = {1.f, 1.f, 1.f, 0.9f};
    snowfall.setActive(false);
    chase.addComponent<SnowCamera>().chapterSelection = &cat.chapterSelection;

    GameObject& zoomCam = cameraObject(s, "zoomCamera", 60.f, look0, false);
    auto& control = zoomCam.addComponent<CameraControl>();
    control.cameralocations.push_back(car.zoomPoint);
    control.CameraFolder = &zoomCam;

    GameObject& dashCam = cameraObject(s, "DashBoardCam", 65.f, look0, false);
    auto& inside = dashCam.addComponent<InsideCameraFollow>();
    inside.target = car.dashPoint;
    inside.rotationDamping = 8.f;
    // The dashboard is an object at the top of the scene, not a child of its camera, so switching
    // the camera on does not show it. Camera, dashboard and cockpit sound are three separate
    // handles in the GameManager and have to be switched together.
    GameObject& dashboard = s.createObject("DashBoard");
    mesh(dashboard, "dashboard", Material::create("dashboard", {0.12f, 0.12f, 0.14f, 1.f}));
    GameObject& cockpitLight = s.createObject("CockpitLight", &dashboard.transform());
    auto& cl = cockpitLight.addComponent<Light>();
    cl.type = LightType::Point;
    cl.intensity = 0.4f;
    // As a child of the dashboard, the light needs both itself and the dashboard active before it
    // shines. `camon` on the dashboard camera holds the handle to the light.
    cockpitLight.setActive(false);
    dashboard.setActive(false);
    dashCam.addComponent<camon>().scene_cam = &cockpitLight;
    GameObject& dashSound = s.createObject("dashboardsound");
    auto& dashSrc = dashSound.addComponent<AudioSource>();
    dashSrc.setClip(clip("cockpit_hum"));
    dashSrc.setLoop(true);
    dashSrc.setVolume(0.3f);
    dashSound.setActive(false);
    GameObject& lastCam = cameraObject(s, "LastCarCam", 55.f, look0, false);
    // Replaces the MainCamera tag set by cameraObject, so a lookup by that tag does not pick the
    // ending's camera.
    lastCam.setTag("Untagged");
    lastCam.addComponent<NewSmoothFollow>().SmoothTime = 0.6f;

    // ------------------------------------------------------------------ head-up display
    UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Canvas");
    Transform& C = canvas.transform();
    const glm::vec4 yellow{1.f, 0.92156863f, 0.015686275f, 1.f};

    // Children of the canvas are drawn in the order they are created, so this function also sets
    // the layering: controls at the bottom, then the readouts, the red flash, the panels, the
    // countdown, the briefing and the tutorial hints. Moving a block changes what covers what.
    GameObject& allBtns = ui.fill("AllgamePlayBtns", C);
    GameObject& controls = ui.fill("Controller Buttons", allBtns.transform());
    // The callbacks capture this pointer by value. Capturing `car` by reference would leave them
    // with a dead local once the function returns.
    MyPlayer* p = car.player;
    // Fills a panel with the steering and brake buttons. The two arrows are 220 wide with 250
    // between their positions, so 30 units stay free between them for a thumb. The press state is
    // passed straight to the player script, which has to handle both the true and the false call.
    auto steer = [&](GameObject& panel, bool accel) {
        Transform& P = panel.transform();
        ui.holdButton("LeftClick", P, {{0.f, 0.f}, {220.f, 220.f}, {170.f, 170.f}}, "<", [p](bool on) { p->LeftClick(on); });
        ui.holdButton("RightClick", P, {{0.f, 0.f}, {220.f, 220.f}, {420.f, 170.f}}, ">", [p](bool on) { p->RightClick(on); });
        ui.holdButton("BreakPress", P, {{1.f, 0.f}, {220.f, 220.f}, {-420.f, 170.f}}, "BRAKE",
                      [p](bool on) { p->BreakPress(on); });
        // The automatic scheme passes false and gets no gas button, because there the car is not
        // accelerated by hand.
        if (accel)
            ui.holdButton("SpeedCar", P, {{1.f, 0.f}, {220.f, 260.f}, {-170.f, 190.f}}, "GAS",
                          [p](bool on) { p->SpeedCar(on); });
    };
    GameObject& autoPanel = ui.fill("autoRaceControl", controls.transform());
    steer(autoPanel, false);
    GameObject& manualPanel = ui.fill("ManualControl", controls.transform(), false);
    steer(manualPanel, true);
    // Tilting replaces the arrows, so this panel has brake and gas and no steering buttons. Both
    // are at the same places as in the manual panel.
    GameObject& tiltPanel = ui.fill("tiltContrlBtn", controls.transform(), false);
    ui.holdButton("BreakPress", tiltPanel.transform(), {{1.f, 0.f}, {220.f, 220.f}, {-420.f, 170.f}}, "BRAKE",
                  [p](bool on) { p->BreakPress(on); });
    ui.holdButton("SpeedCar", tiltPanel.transform(), {{1.f, 0.f}, {220.f, 260.f}, {-170.f, 190.f}}, "GAS",
                  [p](bool on) { p->SpeedCar(on); });
    GameManager* g = &gm;
    // Each scheme has its own panel, so each needs its own nitro button and gauge. They are pushed
    // in the order automatic, manual, tilt, which makes fillbtn[i] and boosterfillimage[i] belong
    // to the scheme that ControlSet(i) selects. Keep this order and that of the choosers in step.
    for (GameObject* panel : {&autoPanel, &manualPanel, &tiltPanel}) {
        // The nitro button and its gauge; the booster fills and fires them.
        Button& nitro = ui.button("BoosterBtn", panel->transform(), {{1.f, 0.f}, {180.f, 180.f}, {-170.f, 430.f}}, "NOS",
                                  [g] { g->BoosterCallBack(); });
        // The run begins without nitro: the button cannot be pressed and the ring is at 0. Both
        // have to be updated in all three panels, or a change of scheme would show an old state.
        nitro.interactable = false;
        Image& fillImg = ui.image("BoosterFill", nitro.gameObject().transform(), {{0.5f, 0.5f}, {180.f, 180.f}, {0.f, 0.f}},
                                  "ring", {0.3f, 0.7f, 1.f, 1.f});
        fillImg.filled = true;
        fillImg.fillMethod = FillMethod::Radial360;
        fillImg.setFillAmount(0.f);
        gm.fillbtn.push_back(&nitro);
        gm.boosterfillimage.push_back(&fillImg);
    }
    ui.button("PasueBtnClick", allBtns.transform(), {{0.f, 1.f}, {150.f, 150.f}, {110.f, -110.f}}, "II",
              [g] { g->PasueBtnClick(); });
    ui.button("ChangeCamera", allBtns.transform(), {{1.f, 1.f}, {150.f, 150.f}, {-110.f, -110.f}}, "CAM",
              [g] { g->ChangeCamera(); });

    // The readouts are kept apart from the buttons, so hiding AllgamePlayBtns leaves speed, score
    // and distance on screen.
    GameObject& hud = ui.fill("Hud", C);
    Text& speedTxt = ui.text("PlayerSpeedtxt", hud.transform(), {{0.5f, 0.f}, {300.f, 90.f}, {0.f, 90.f}}, "0", 72);
    ui.text("SpeedUnit", hud.transform(), {{0.5f, 0.f}, {200.f, 40.f}, {0.f, 35.f}}, "KM/H", 30);
    Text& scoreTxt = ui.text("Scoretxt", hud.transform(), {{0.f, 1.f}, {360.f, 70.f}, {200.f, -60.f}}, "0", 48);
    GameObject& distMeter = ui.element("Distance_Meter", hud.transform(), {{0.f, 1.f}, {360.f, 70.f}, {200.f, -140.f}});
    Text& distTxt = ui.text("Distancetxt", distMeter.transform(), {{0.5f, 0.5f}, {360.f, 70.f}, {0.f, 0.f}}, "0", 44);
    GameObject& timerImage = ui.element("timerImage", hud.transform(), {{0.5f, 1.f}, {260.f, 90.f}, {0.f, -70.f}}, false);
    timerImage.addComponent<Image>().sprite = art::sprite("timer");
    Text& timerTxt = ui.text("LevelTimerTxt", timerImage.transform(), {{0.5f, 0.5f}, {260.f, 90.f}, {0.f, 0.f}}, "0", 56);
    Slider& progress = ui.slider("ProgressSlider", hud.transform(), {{0.5f, 1.f}, {800.f, 24.f}, {0.f, -150.f}});
    progress.gameObject().setActive(false);

    GameObject& challengeHud = ui.element("ChallengeHud", hud.transform(), {{1.f, 1.f}, {420.f, 260.f}, {-380.f, -300.f}}, false);
    Transform& CH = challengeHud.transform();
    // Makes one line of the challenge display, the running value on the left and its target on the
    // right, 200 apart. The pointers are returned through references because the two texts go to
    // separate fields of the GameManager.
    auto pairOf = [&](const std::string& a, const std::string& b, float y, Text*& left, Text*& right) {
        left = &ui.text(a, CH, {{0.5f, 1.f}, {200.f, 60.f}, {-100.f, y}}, "0", 40);
        right = &ui.text(b, CH, {{0.5f, 1.f}, {200.f, 60.f}, {100.f, y}}, "/ 0", 40);
    };
    // These six have no value until the pairOf calls below fill them, so those calls must stay
    // ahead of the wiring at the end.
    Text *chTime, *chTimeTotal, *chDist, *chDistTotal, *chNear, *chNearTotal;
    pairOf("challengetimertxt", "Totalchallengetimertxt", -40.f, chTime, chTimeTotal);
    pairOf("challengedistance", "Totalchallengedistance", -120.f, chDist, chDistTotal);
    pairOf("challengeNeartomisstxt", "TotalchallengeNeartomisstxt", -200.f, chNear, chNearTotal);

    GameObject& healthBar = ui.element("PlayerHealthBar", hud.transform(), {{0.f, 1.f}, {300.f, 80.f}, {200.f, -230.f}}, false);
    // One icon per heart, taken from the same tuning value that sets playerhealthcount, so the
    // icons and the count agree at the start. With 3 hearts they sit at 50, 140 and 230; at 80
    // wide that leaves a gap of 10. The bar's size is fixed and does not grow with the number.
    for (int i = 0; i < data.tuning.run.hearts; ++i) {
        Image& heart = ui.image("Heart_" + std::to_string(i), healthBar.transform(),
                                {{0.f, 0.5f}, {80.f, 80.f}, {50.f + 90.f * i, 0.f}}, "heart", {0.9f, 0.1f, 0.15f, 1.f});
        gm.PlayerHealthHeart.push_back(&heart.gameObject());
    }
    GameObject& sideText = ui.element("sideWaytextObj", hud.transform(), {{0.5f, 0.5f}, {400.f, 100.f}, {0.f, 220.f}}, false);
    Text& sideScore = ui.text("SideWayScore", sideText.transform(), {{0.5f, 0.5f}, {400.f, 100.f}, {0.f, 0.f}}, "100+", 64, yellow);
    sideText.addComponent<SideCutScoreScript>().sideWayScoreTxt = &sideScore;
    Image& hit = ui.image("HitImage", C, {{0.5f, 0.5f}, {1920.f, 1080.f}, {0.f, 0.f}}, "flash", {1.f, 0.f, 0.f, 0.35f});
    // This flash covers the full 1920 by 1080 area, so it has to start hidden or it would tint the
    // whole run red.
    hit.gameObject().setActive(false);
    GameObject& endImage = ui.element("lvlEndImage", C, {{0.5f, 0.5f}, {900.f, 220.f}, {0.f, 120.f}}, false);
    endImage.addComponent<Image>().sprite = art::sprite("finish_banner");
    ui.text("Label", endImage.transform(), {{0.5f, 0.5f}, {900.f, 220.f}, {0.f, 0.f}}, "FINISH", 110, yellow);

    // ------------------------------------------------------------------ panels
    auto titled = [&](const std::string& name, const std::string& title) -> GameObject& {
        // Makes a panel with a yellow heading, directly on the canvas. Since the order of creation
        // is the drawing order, the order of the calls to this helper is part of the layout.
        GameObject& panel = ui.panel(name, C);
        ui.text("Title", panel.transform(), {{0.5f, 1.f}, {1200.f, 140.f}, {0.f, -180.f}}, title, 90, yellow);
        return panel;
    };
    GameObject& pausePanel = titled("PausePanel", "PAUSED");
    pausePanel.addComponent<PausePannelScript>();
    Transform& PP = pausePanel.transform();
    ui.button("ResumeBtn", PP, {{0.5f, 0.5f}, {420.f, 130.f}, {0.f, 150.f}}, "RESUME", [g] { g->ResumeBtn(); });
    ui.button("ReStartCallBack", PP, {{0.5f, 0.5f}, {420.f, 130.f}, {-460.f, 150.f}}, "RESTART", [g] { g->ReStartCallBack(); });
    ui.button("MainMenuClick", PP, {{0.5f, 0.5f}, {420.f, 130.f}, {460.f, 150.f}}, "MENU", [g] { g->MainMenuClick(); });
    ui.button("PrivacyPolicy", PP, {{0.f, 0.f}, {360.f, 100.f}, {220.f, 80.f}}, "PRIVACY", [g] { g->PrivacyPolicy(); });
    ui.button("OtherGame1", PP, {{0.5f, 0.f}, {300.f, 200.f}, {-340.f, 200.f}}, "", [g] { g->OtherGame1(); });
    ui.button("OtherGame2", PP, {{0.5f, 0.f}, {300.f, 200.f}, {0.f, 200.f}}, "", [g] { g->OtherGame2(); });
    ui.button("OtherGame3", PP, {{0.5f, 0.f}, {300.f, 200.f}, {340.f, 200.f}}, "", [g] { g->OtherGame3(); });
    Button* choosers[3];
    const char* schemeLabels[] = {"AUTO", "BUTTONS", "TILT"};
    // The index is captured by value, because the loop variable is gone by the time a button is
    // pressed. The buttons stand at x = -360, 0 and 360, and their indices 0, 1 and 2 match the
    // panels automatic, manual and tilt.
    for (int i = 0; i < 3; ++i)
        choosers[i] = &ui.button(i == 0 ? "ControlSet" : "ControlSet_" + std::to_string(i), pausePanel.transform(),
                                 {{0.5f, 0.5f}, {300.f, 120.f}, {-360.f + 360.f * i, -60.f}}, schemeLabels[i],
                                 [g, i] { g->ControlSet(i); });
    GameObject& adLoading = titled("AdLoadingPanel", "LOADING...");
    GameObject& revivePanel = titled("ReviveReward_Panel", "REVIVE?");
    Image& reviveFill = ui.image("revive_filler", revivePanel.transform(), {{0.5f, 0.5f}, {260.f, 260.f}, {0.f, 0.f}},
                                 "ring", {0.2f, 0.9f, 0.3f, 1.f});
    // Set up as a ring like the nitro gauge, but the fill level is not set here; the GameManager
    // gets the image as revive_filler.
    reviveFill.filled = true;
    reviveFill.fillMethod = FillMethod::Radial360;
    ui.button("WatchAdToRevive", revivePanel.transform(), {{0.5f, 0.f}, {460.f, 140.f}, {-260.f, 220.f}}, "WATCH VIDEO",
              [g] { g->WatchAdToRevive(); });
    ui.button("CancelAdForRevive", revivePanel.transform(), {{0.5f, 0.f}, {460.f, 140.f}, {260.f, 220.f}}, "NO THANKS",
              [g] { g->CancelAdForRevive(); });
    // The result panels come last so that they are drawn over a revive offer left open.
    GameObject& failPanel = titled("lvlFailPanel", "LEVEL FAILED");
    // Both result panels are created before either is filled, since the helper below takes an
    // existing panel.
    GameObject& completePanel = titled("lvlCompletePanel", "LEVEL COMPLETE");
    // The payout table of a result panel: one row per reward, then the total.
    auto rewardTable = [&](GameObject& panel, bool doubling) -> GameRewardStats& {
        // The payout component goes on before its texts exist, and the loop then fills its
        // handles.
        auto& stats = panel.addComponent<GameRewardStats>();
        Transform& P = panel.transform();
        const char* labels[] = {"LEVEL REWARD", "DISTANCE", "NEAR MISS", "KNOCKED AWAY", "TIME BONUS", "TOTAL"};
        // Pointers to the component's own handles, so that one loop can build the rows and fill
        // the fields. The three arrays are read with the same index and need their entries in the
        // same order; a seventh row means extending all of them and the loop limit.
        Handle<Text>* fields[] = {&stats.lvlReward, &stats.Distance, &stats.NearMiss, &stats.hitreward, &stats.Timer,
                                  &stats.totalCoins};
        const char* names[] = {"lvlReward", "Distance", "NearMiss", "hitreward", "Timer", "totalCoins"};
        for (int i = 0; i < 6; ++i) {
            // Rows go down in steps of 75 from 200: 200, 125, 50, -25, -100 and finally -175 for
            // the total, which is also the one in yellow.
            const float y = 200.f - 75.f * i;
            ui.text(std::string(names[i]) + "Label", P, {{0.5f, 0.5f}, {500.f, 70.f}, {-220.f, y}}, labels[i], 40);
            *fields[i] = &ui.text(names[i], P, {{0.5f, 0.5f}, {300.f, 70.f}, {220.f, y}}, "0", 44, i == 5 ? yellow : glm::vec4(1.f));
        }
        // Used by the completion panel. For the failure panel DoubleRewardBtn and reward_panel are
        // not set here, so code in GameRewardStats that touches them has to allow for that.
        if (doubling) {
            // A copied pointer, since `stats` is a name local to this helper and the button
            // outlives it.
            GameRewardStats* st = &stats;
            Button& dbl = ui.button("DoubleRewardBtnClick", P, {{0.5f, 0.f}, {420.f, 130.f}, {0.f, 330.f}}, "DOUBLE (VIDEO)",
                                    [st] { st->DoubleRewardBtnClick(); });
            stats.DoubleRewardBtn = &dbl.gameObject();
            // A notice over the table, clear of the panel's buttons.
            GameObject& got = ui.element("reward_panel", P, {{0.5f, 0.5f}, {1000.f, 420.f}, {0.f, 40.f}}, false);
            got.addComponent<Image>().color = {0.f, 0.f, 0.f, 0.85f};
            ui.text("Label", got.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 60.f}}, "COINS DOUBLED!", 70, yellow);
            GameObject* gotObj = &got;
            ui.button("RewardGotIt", got.transform(), {{0.5f, 0.5f}, {300.f, 120.f}, {0.f, -120.f}}, "OK",
                      [gotObj] { gotObj->setActive(false); });
            stats.reward_panel = &got;
        }
        // Added after the table so that the payout is made before the count-up starts.
        panel.addComponent<AnimationEvent>().message = "AnimationText";
        return stats;
    };
    // The table goes in before the panel's own script, so the components end up in the order
    // payout, count-up, result script. Keep that order if the script is to rely on rewards already
    // worked out.
    rewardTable(completePanel, true);
    auto& complete = completePanel.addComponent<MissionCompleteScript>();
    complete.challengeSelection = &cat.challengeSelection;
    {
        MissionCompleteScript* mc = &complete;
        Transform& P = completePanel.transform();
        ui.button("GotoHomeCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {-380.f, 160.f}}, "HOME", [mc] { mc->GotoHomeCallBack(); });
        ui.button("ReStartCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {0.f, 160.f}}, "RETRY", [mc] { mc->ReStartCallBack(); });
        ui.button("NextBtnClick", P, {{0.5f, 0.f}, {320.f, 120.f}, {380.f, 160.f}}, "NEXT", [mc] { mc->NextBtnClick(); });
        GameObject& levelUpCanvas = ui.panel("LevelUpCanvas", P, false);
        // The component is on the completion panel and not on the canvas it controls, because a
        // script on a switched-off object could not switch that object on.
        completePanel.addComponent<levelUp>().LevelUpCanvas = &levelUpCanvas;
    }
    // A failed run gets the same table without the offer to double it.
    rewardTable(failPanel, false);
    auto& fail = failPanel.addComponent<LevelFailScript>();
    fail.challengeSelection = &cat.challengeSelection;
    {
        LevelFailScript* lf = &fail;
        Transform& P = failPanel.transform();
        ui.button("GotoHomeCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {-380.f, 160.f}}, "HOME", [lf] { lf->GotoHomeCallBack(); });
        ui.button("ReStartCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {0.f, 160.f}}, "RETRY", [lf] { lf->ReStartCallBack(); });
        Button& skip = ui.button("RewardVideoSkiplevelClick", P, {{0.5f, 0.f}, {320.f, 120.f}, {380.f, 160.f}},
                                 "SKIP (VIDEO)", [lf] { lf->RewardVideoSkiplevelClick(); });
        fail.rewardBtn = &skip.gameObject();
        // The skip notice and the loading cover are created after the three buttons, so they are
        // drawn over them, and the loading cover, being last, lies over the notice as well.
        GameObject& skipped = ui.panel("reward_panel", P, false);
        ui.text("Label", skipped.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 60.f}}, "LEVEL SKIPPED!", 70, yellow);
        ui.button("SkipRewardGotIt", skipped.transform(), {{0.5f, 0.5f}, {300.f, 120.f}, {0.f, -120.f}}, "OK",
                  [lf] { lf->SkipRewardGotIt(); });
        fail.reward_panel = &skipped;
        GameObject& loading = ui.panel("loading", P, false, {0.f, 0.f, 0.f, 0.85f});
        ui.text("Label", loading.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 0.f}}, "LOADING...", 70);
        fail.loading = &loading;
    }
    GameObject& resume = ui.fill("ResumeCounter", C, false);
    Text& count = ui.text("Count", resume.transform(), {{0.5f, 0.5f}, {300.f, 300.f}, {0.f, 0.f}}, "3", 200, yellow);
    // The pause overlay, its timing component and the countdown share one object, so switching on
    // ResumeCounter brings all of them into play. The text starts at "3", so the first frame
    // already shows a count.
    resume.addComponent<CutsceneTime>();
    resume.addComponent<ResumeCountdown>().countText = &count;

    // The briefing.
    GameObject& brief = ui.panel("levelDescription", C);
    auto& desc = brief.addComponent<LevelDescriptionScript>();
    Transform& B = brief.transform();
    desc.title_text = &ui.text("title_text", B, {{0.5f, 1.f}, {1200.f, 120.f}, {0.f, -200.f}}, "MISSION OBJECTIVE", 80, yellow);
    // The mission and challenge groups use the same middle part of the briefing, with lines at 80
    // and -20 against 110, 20 and -70. They would overlap if both were shown, so the challenge
    // group starts off and a switch has to change both.
    GameObject& missionObj = ui.fill("mission_objectives", B);
    desc.mission_objectives = &missionObj;
    desc.cr_distance = &ui.text("cr_distance", missionObj.transform(), {{0.5f, 0.5f}, {1200.f, 90.f}, {0.f, 80.f}}, "", 60);
    desc.cr_disc = &ui.text("cr_disc", missionObj.transform(), {{0.5f, 0.5f}, {1400.f, 90.f}, {0.f, -20.f}}, "", 48);
    GameObject& challengeObj = ui.fill("challenge_objectives", B, false);
    desc.challenge_objectives = &challengeObj;
    desc.ch_distance_text = &ui.text("ch_distance_text", challengeObj.transform(), {{0.5f, 0.5f}, {1200.f, 80.f}, {0.f, 110.f}}, "", 54);
    desc.ch_nearmiss_text = &ui.text("ch_nearmiss_text", challengeObj.transform(), {{0.5f, 0.5f}, {1200.f, 80.f}, {0.f, 20.f}}, "", 54);
    desc.ch_time_text = &ui.text("ch_time_text", challengeObj.transform(), {{0.5f, 0.5f}, {1400.f, 80.f}, {0.f, -70.f}}, "", 54);
    desc.mission = &cat.missionSelection;
    desc.gp_mission = &cat.missions;
    // Mind the names: here `currentchallange` takes the selection and `challengeSelection` takes
    // the list of challenges. In the GameManager below it is the other way round, with
    // `currentchallenge` for the list and `challengeSelection` for the selection.
    desc.currentchallange = &cat.challengeSelection;
    desc.challengeSelection = &cat.challenges;
    ui.button("LvlDesSkipCallback", B, {{0.5f, 0.f}, {420.f, 140.f}, {0.f, 200.f}}, "START", [g] { g->LvlDesSkipCallback(); });

    // The tutorial: small hints along the bottom edge, so they never cover the briefing's button.
    GameObject& tutorialObj = s.createObject("TutorialManager");
    auto& tutorial = tutorialObj.addComponent<TutorialManager>();
    const char* hints[] = {"Hold < and > to change lanes", "Brake to slow down before traffic",
                           "Collect nitro, then press NOS", "Tap CAM to change the camera"};
    // All four hints share one spot and start hidden, so one should be on at a time. They sit 420
    // up from the bottom edge, above the START button at 200, so both can be used at once.
    for (int i = 0; i < 4; ++i) {
        GameObject& screen = ui.element("TutorialStep_" + std::to_string(i), C, {{0.5f, 0.f}, {1100.f, 130.f}, {0.f, 420.f}}, false);
        screen.addComponent<Image>().color = {0.f, 0.f, 0.f, 0.6f};
        ui.text("Hint", screen.transform(), {{0.f, 0.5f}, {820.f, 120.f}, {430.f, 0.f}}, hints[i], 40);
        TutorialManager* tm = &tutorial;
        // Each button asks for the step after its own: hint 0 calls ClickNextMove(1) and hint 3
        // calls ClickNextMove(4). The list holds entries 0 to 3, so 4 has no screen and means the
        // end, which is why that button reads OK. Adding a hint means changing the 4s here as
        // well.
        const int next = i + 1;
        ui.button(next == 4 ? "ClickNextMove_Done" : "ClickNextMove_" + std::to_string(next), screen.transform(),
                  {{1.f, 0.5f}, {220.f, 100.f}, {-130.f, 0.f}}, next == 4 ? "OK" : "NEXT", [tm, next] { tm->ClickNextMove(next); });
        tutorial.NextObjectOn.push_back(&screen);
    }

    // ------------------------------------------------------------------ run controller wiring
    gm.lvlFailPanel = &failPanel;
    gm.lvlCompletePanel = &completePanel;
    gm.PausePanel = &pausePanel;
    gm.AdLoadingPanel = &adLoading;
    gm.ReviveReward_Panel = &revivePanel;
    gm.ResumeCounter = &resume;
    gm.levelDescription = &brief;
    gm.lvlEndImage = &endImage;
    gm.HitImage = &hit.gameObject();
    gm.sideWaytextObj = &sideText;
    gm.timerImage = &timerImage;
    gm.Distance_Meter = &distMeter;
    gm.AllgamePlayBtns = &allBtns;
    // The same object as AllgamePlayBtns, so switching either one affects the other.
    gm.controlbtns = {&allBtns};
    gm.challengesObjs = {&challengeHud};
    gm.PlayerSpeedtxt = &speedTxt;
    gm.Scoretxt = &scoreTxt;
    gm.Distancetxt = &distTxt;
    gm.LevelTimerTxt = &timerTxt;
    gm.challengetimertxt = chTime;
    gm.challengedistance = chDist;
    gm.challengeNeartomisstxt = chNear;
    gm.Totalchallengetimertxt = chTimeTotal;
    gm.Totalchallengedistance = chDistTotal;
    gm.TotalchallengeNeartomisstxt = chNearTotal;
    // The body is passed and not the root, because the body is the part that carries the lane
    // position. Distance along the road is the same for both, as the body moves with its parent.
    gm.Player = car.body;
    // Copies the handles, so the local `car` may go out of scope.
    gm.Cars = car.cars;
    // CarSpeed is filled in catalogue order, like Cars, so one car index serves both lists.
    for (const CarRecord& c : cat.cars) gm.CarSpeed.push_back(c.topSpeed);
    gm.ProgressSlider = &progress;
    gm.PlayerCameras = {&chase};
    gm.zoomCamera = &zoomCam;
    gm.DashBoardCam = &dashCam;
    gm.DashBoard = &dashboard;
    gm.dashboardsound = &dashSound;
    gm.LastCarCam = &lastCam;
    // `currentLevel` is the list of missions and `missionSelection` says which of them is chosen.
    // Both are addresses in the catalogue, so a new selection shows here without another wiring
    // step.
    gm.currentLevel = &cat.missions;
    gm.missionSelection = &cat.missionSelection;
    gm.currentchallenge = &cat.challenges;
    gm.challengeSelection = &cat.challengeSelection;
    gm.chapterSelection = &cat.chapterSelection;
    gm.poolTraffic = traffic.trafficPool;
    gm.poolPickUps = traffic.pickupPool;
    gm.autoRaceControl = &autoPanel;
    gm.ManualControl = &manualPanel;
    gm.tiltContrlBtn = &tiltPanel;
    // The choosers follow the order of the panels above: 0 is automatic, 1 is manual and 2 is
    // tilt.
    gm.autoRace_btn = choosers[0];
    gm.Manual_btn = choosers[1];
    gm.tilt_Btn = choosers[2];
    gm.boosterParticle = car.boosterParticle;
    gm.GearNitro = car.gearNitro;
    gm.PlayerHealthBar = &healthBar;
    gm.revive_filler = &reviveFill;
    gm.chunksEnviroments = &road;
    gm.trafficSpwaner = traffic.trafficSpawner;
    // This holds the mask for the layer, not the layer number, so it suits mask arguments and must
    // not be compared with an object's layer.
    gm.trafficCarsLayer = static_cast<int>(LayerMask::of(kLayerTrafficCar).value);
    gm.EngineSource = sound.EngineSource;
    gm.SoundMg = &sound;
    gm.minimumSpeedForGainScore = data.tuning.run.minimumSpeedForGainScore;
    // The same number decides how many heart icons were made above, so PlayerHealthHeart has an
    // entry for each heart counted here.
    gm.playerhealthcount = data.tuning.run.hearts;
    gm.boosterIncrement = data.tuning.run.boosterIncrement;
    gm.boosterNum = data.tuning.run.boosterNum;
    gm.privacyPolicyUrl = data.settings.links.privacyPage;
    // The pause panel has three buttons for other games, so at most three links are taken. With
    // fewer in the settings the list is shorter than the row of buttons, and its size has to be
    // checked before a button's index is used on it.
    for (std::size_t i = 0; i < data.settings.links.otherGames.size() && i < 3; ++i)
        gm.otherGameUrls.push_back(data.settings.links.otherGames[i].link);
    (void)spawner;
    (void)yellow;
}

}  // namespace rb::scenes
