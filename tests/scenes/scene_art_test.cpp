// Every mesh and sprite the real scenes name has its art: building them writes no "No art" line;
// and the lamps the scenes put on a car's body sit on the lamps painted on it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/game_fixture.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

class SceneArtTest : public test::GameFixture {
protected:
    void boot() {
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);
        frames(1);
    }
    GameData data_;
};

// The painted plates of a body on one side (x > 0 or x < 0): the nose's when `front`, else the
// tail's, found by their colour, as a box in the body's own metres.
struct Plate {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    bool found() const { return lo.x <= hi.x; }
};
Plate paintedLamp(const Mesh& body, bool front, float side) {
    Plate p;
    for (const MeshVertex& v : body.vertices()) {
        const bool lit = v.color.r > 1.3f;
        if (!lit || (v.color.g > 1.3f) != front || v.position.x * side <= 0.f) continue;
        p.lo = glm::min(p.lo, v.position);
        p.hi = glm::max(p.hi, v.position);
    }
    return p;
}

// Each lamp named `lampName` anywhere under `body` lies over the plate on its side of the body.
void expectLampsOnTheirPlates(GameObject& body, std::string_view lampName, bool front) {
    SCOPED_TRACE(body.name() + " / " + std::string(lampName));
    const auto* renderer = body.getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    int lamps = 0;
    std::vector<Transform*> open{&body.transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        for (Transform* c : t->children()) open.push_back(c);
        if (t->gameObject().name() != lampName) continue;
        ++lamps;
        const glm::vec3 at = body.transform().inverseTransformPoint(t->position());
        const float half = 0.5f * t->localScale().x;
        const Plate plate = paintedLamp(*renderer->mesh, front, at.x);
        ASSERT_TRUE(plate.found());
        EXPECT_TRUE(at.x - half >= plate.lo.x - 0.03f && at.x + half <= plate.hi.x + 0.03f)
            << "x " << at.x - half << ".." << at.x + half << " plate " << plate.lo.x << ".." << plate.hi.x;
        EXPECT_TRUE(at.y >= plate.lo.y - 0.01f && at.y <= plate.hi.y + 0.01f) << "y " << at.y << " plate "
                                                                             << plate.lo.y << ".." << plate.hi.y;
        EXPECT_NEAR(at.z, plate.lo.z, 0.06f);
    }
    EXPECT_EQ(lamps, 2);
}

TEST_F(SceneArtTest, EveryNameTheScenesUseHasArt) {
    boot();
    engine().loadSceneAsync(kMenuScene);
    frames(2);
    for (Splash::Gametype type : {Splash::Gametype::Mission, Splash::Gametype::Challenge, Splash::Gametype::infinite}) {
        Splash::Instance().gametype = type;
        engine().loadSceneAsync(kGameplayScene);
        frames(3);
    }
    for (const auto& line : log_.sink().lines())
        EXPECT_EQ(line.text.rfind("No art for", 0), std::string::npos) << line.text;
}

// The bodies differ in length and in how high their lamps are: the garage's headlights, the run's
// brake lights and the traffic's tail lights must find each body's own.
TEST_F(SceneArtTest, TheLightsOnEveryCarSitOnItsPaintedLamps) {
    boot();
    engine().loadSceneAsync(kMenuScene);
    frames(2);
    const auto cars = data_.catalogue.cars.size();
    ASSERT_GE(cars, 5u);
    for (std::size_t i = 0; i < cars; ++i) {
        auto found = engine().findAllByName("GarageCar_" + std::to_string(i), true);
        ASSERT_EQ(found.size(), 1u) << i;
        expectLampsOnTheirPlates(*found.front(), "Lamp", true);
    }
    Splash::Instance().gametype = Splash::Gametype::infinite;
    engine().loadSceneAsync(kGameplayScene);
    frames(3);
    for (std::size_t i = 0; i < cars; ++i) {
        auto found = engine().findAllByName("Car_" + std::to_string(i), true);
        ASSERT_EQ(found.size(), 1u) << i;
        expectLampsOnTheirPlates(*found.front(), "BrakeLight", false);
    }
    // The traffic's tail lights, on every kind.
    std::set<std::string> kinds;
    for (GameObject* body : engine().findAllByName("AnimObj", true)) {
        expectLampsOnTheirPlates(*body, "TailLight", false);
        if (const auto* r = body->getComponent<MeshRenderer>(); r && r->mesh) kinds.insert(r->mesh->name());
    }
    EXPECT_EQ(kinds.size(), 4u);
}

// Under nitro the body the player drives glows in its own shape, whichever car that is.
TEST_F(SceneArtTest, UnderNitroTheDrivenCarGlowsInItsOwnShape) {
    boot();
    Splash::Instance().gametype = Splash::Gametype::infinite;
    for (int car = 0; car < static_cast<int>(data_.catalogue.cars.size()); ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        GameStats::CurrentCar(car);
        engine().loadSceneAsync(kGameplayScene);
        frames(3);
        const auto plain = engine().findAllByName("Car_" + std::to_string(car), true);
        ASSERT_EQ(plain.size(), 1u);
        const auto* paint = plain.front()->getComponent<MeshRenderer>();
        ASSERT_TRUE(paint && paint->mesh);
        for (int k = 0; k < 3; ++k) {
            const auto glow = engine().findAllByName("NosBody_" + std::to_string(k), true);
            ASSERT_EQ(glow.size(), 1u);
            const auto* r = glow.front()->getComponent<MeshRenderer>();
            ASSERT_TRUE(r && r->mesh);
            EXPECT_EQ(r->mesh->name(), paint->mesh->name()) << "NosBody_" << k;
        }
    }
}

}  // namespace
}  // namespace rb::scenes
