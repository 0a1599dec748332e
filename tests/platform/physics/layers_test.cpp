// Named layers, the collision matrix and how it filters pairs, down to the parts of one body.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/physics/physics_scene.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Looking up an unknown name gives -1, and an unnamed or out-of-range index gives an empty name.
// Defining or pairing with an index outside 0 to 31 throws instead.
TEST(Layers, NamesMasksAndTheMatrix) {
    PhysicsWorld world;
    EXPECT_EQ(PhysicsWorld::layerFromName("Default"), 0);
    EXPECT_EQ(PhysicsWorld::layerFromName("TrafficCarVolume"), -1);
    world.defineLayer(9, "TrafficCarVolume");
    world.defineLayer(8, "TrafficCar");
    EXPECT_EQ(PhysicsWorld::layerFromName("TrafficCarVolume"), 9);
    EXPECT_EQ(PhysicsWorld::nameOfLayer(8), "TrafficCar");
    EXPECT_EQ(PhysicsWorld::nameOfLayer(31), "");
    EXPECT_EQ(PhysicsWorld::nameOfLayer(32), "");
    // Layer 8 already holds this name, and a second holder would make the lookup by name
    // ambiguous.
    EXPECT_THROW(world.defineLayer(10, "TrafficCar"), std::invalid_argument);
    EXPECT_THROW(world.defineLayer(32, "Beyond"), std::out_of_range);

    // An unknown name adds no bit, so the mask is just 1 << 8 = 256.
    const LayerMask traffic = LayerMask::fromNames({"TrafficCar", "Nowhere"});
    EXPECT_EQ(traffic.value, 1u << 8);
    EXPECT_EQ(traffic.firstLayer(), 8);
    EXPECT_TRUE((traffic | LayerMask::of(0)).contains(0));
    EXPECT_EQ(LayerMask{}.firstLayer(), -1);

    EXPECT_TRUE(world.layersCollide(8, 9));
    // Set as (9, 8) and read back as (8, 9). Layer 9 still collides with itself.
    world.setLayerCollision(9, 8, false);
    EXPECT_FALSE(world.layersCollide(8, 9));  // symmetric
    EXPECT_FALSE(world.collisionMaskOf(9).contains(8));
    EXPECT_TRUE(world.collisionMaskOf(9).contains(9));
    EXPECT_THROW(world.setLayerCollision(-1, 0, true), std::out_of_range);
}

// The base scene is built first, so the world exists when the layers are named. Naming them turns
// no collisions off; the tests do that themselves.
struct LayeredScene : PhysicsScene {
    static constexpr int kCar = 8, kVolume = 9, kRoad = 10;
    LayeredScene() {
        world.defineLayer(kCar, "Car");
        world.defineLayer(kVolume, "Volume");
        world.defineLayer(kRoad, "Road");
    }
};

// Layers are assigned before the first step, so no contact exists yet. In one second the car falls
// about 5 m, from 1 to about -4, while the crate rests at 0.5 and shows that the road is solid.
TEST(Layers, FilteredLayersNeitherTouchNorHear) {
    LayeredScene s;
    s.world.setLayerCollision(LayeredScene::kCar, LayeredScene::kRoad, false);
    s.world.setLayerCollision(LayeredScene::kCar, LayeredScene::kVolume, false);
    s.box("Road", {0, -0.5f, 0}, {10, 1, 10}).setLayer(LayeredScene::kRoad);
    s.box("Volume", {0, 1, 0}, {4, 4, 4}, true).setLayer(LayeredScene::kVolume);
    Rigidbody& car = s.body("Car", {0, 1, 0}, {1, 1, 1}, true);
    car.gameObject().setLayer(LayeredScene::kCar);
    Rigidbody& crate = s.body("Crate", {3, 1, 3}, {1, 1, 1}, true);  // Default: sees both
    s.run(1.f);
    EXPECT_LT(car.position().y, -1.f);  // fell through the road
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_EQ(s.count("Car enter Volume") + s.count("Car hit Road"), 0);
    EXPECT_EQ(s.count("Crate hit Road"), 1);
}

// The filter reads the layer of the collider's own object, not the root's. Both parts lie inside
// the volume, yet the root hears one enter, the one caused by Body.
TEST(Layers, EachPartOfACompoundIsFilteredByItsOwnLayer) {
    LayeredScene s;
    s.world.setLayerCollision(LayeredScene::kCar, LayeredScene::kVolume, false);
    s.box("Volume", {0, 0, 0}, {6, 6, 6}, true).setLayer(LayeredScene::kVolume);
    GameObject& car = s.object("Car", {0, 0, 0});
    car.addComponent<ContactLog>(s.journal, "Car");
    car.addComponent<Rigidbody>().setUseGravity(false);
    GameObject& shell = s.box("Shell", {0, 0, 0}, {1, 1, 1}, false, &car.transform());
    shell.setLayer(LayeredScene::kCar);
    s.box("Body", {1, 0, 0}, {1, 1, 1}, false, &car.transform());
    s.steps(2);
    EXPECT_THAT(s.journal, ElementsAre("Volume enter Body", "Body enter Volume", "Car enter Volume"));

    s.journal.clear();
    shell.setLayer(0);  // a part changes layer at run time
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Volume enter Shell", "Shell enter Volume", "Car enter Volume"));
    s.journal.clear();
    // Losing a pair to the filter sends exits to all three receivers, unlike switching an object
    // off.
    shell.setLayer(LayeredScene::kCar);
    s.steps(1);
    EXPECT_THAT(s.journal, ElementsAre("Volume exit Shell", "Shell exit Volume", "Car exit Volume"));
}

// The journal isn't cleared between the changes, so the second enter brings the count to 2. One
// step after a change is enough for it to show.
TEST(Layers, ChangingTheMatrixAppliesToPairsAlreadyTouching) {
    LayeredScene s;
    s.box("Volume", {0, 0, 0}, {4, 4, 4}, true).setLayer(LayeredScene::kVolume);
    s.body("Car", {0, 0, 0}).gameObject().setLayer(LayeredScene::kCar);
    s.steps(1);
    EXPECT_EQ(s.count("Volume enter Car"), 1);
    s.world.setLayerCollision(LayeredScene::kCar, LayeredScene::kVolume, false);
    s.steps(1);
    EXPECT_EQ(s.count("Volume exit Car"), 1);
    s.world.setLayerCollision(LayeredScene::kCar, LayeredScene::kVolume, true);
    s.steps(1);
    EXPECT_EQ(s.count("Volume enter Car"), 2);
}

// This has to start with no world alive, so it uses no PhysicsScene. The Default lookups still
// answer then, but current() throws. The inner block ends the first world before fresh is made.
TEST(Layers, TheStaticLookupsReadTheCurrentWorld) {
    EXPECT_EQ(PhysicsWorld::currentOrNull(), nullptr);
    EXPECT_EQ(PhysicsWorld::layerFromName("Default"), 0);
    EXPECT_EQ(PhysicsWorld::nameOfLayer(0), "Default");
    EXPECT_THROW(PhysicsWorld::current(), std::logic_error);
    {
        PhysicsWorld world;
        world.defineLayer(5, "Pickups");
        EXPECT_EQ(&PhysicsWorld::current(), &world);
        EXPECT_EQ(PhysicsWorld::layerFromName("Pickups"), 5);
    }
    PhysicsWorld fresh;  // names belong to their world
    EXPECT_EQ(PhysicsWorld::layerFromName("Pickups"), -1);
}

}  // namespace
}  // namespace rb::test
