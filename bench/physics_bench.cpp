// The bare physics step of a highway scene: one dynamic car whose body slides between lanes, 40
// kinematic traffic cars driving ahead with a near-miss trigger each, and 20 static road
// sections; cars that fall behind are placed ahead again and the road leapfrogs, so the scene
// stays the same however long it runs. Also reports heap allocations per step once warm: ours
// (operator new) and Bullet's (blocks its allocator could not recycle).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counts every allocation of the process; the plain new and delete stay malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace rb;

constexpr int kLanes = 4;
constexpr float kLaneWidth = 3.5f;
constexpr float kSection = 40.f;
constexpr int kSections = 20;
constexpr int kTraffic = 40;
constexpr float kPlayerSpeed = 30.f;
constexpr float kTrafficSpeed = 16.f;

float laneX(int lane) { return (lane - (kLanes - 1) * 0.5f) * kLaneWidth; }

struct Highway {
    Platform platform{PlatformOptions{.physics = std::function<void(PhysicsWorld&)>{}}};
    Engine& engine = platform.engine();
    PhysicsWorld& world = *platform.physics();
    Rigidbody* player = nullptr;
    Transform* playerBody = nullptr;
    std::vector<Rigidbody*> traffic;
    std::vector<Transform*> road;
    int step = 0;

    Highway() {
        const int car = 8, volume = 9, ground = 10;
        world.defineLayer(car, "TrafficCar");
        world.defineLayer(volume, "TrafficCarVolume");
        world.defineLayer(ground, "Road");
        // The near-miss volumes look for the player's body only.
        world.setLayerCollision(volume, volume, false);
        world.setLayerCollision(volume, car, false);
        world.setLayerCollision(volume, ground, false);

        for (int i = 0; i < kSections; ++i) {
            GameObject& s = engine.createObject("Road");
            s.setLayer(ground);
            s.transform().setPosition({0, -0.5f, i * kSection});
            s.addComponent<BoxCollider>(glm::vec3(kLanes * kLaneWidth + 2, 1, kSection));
            road.push_back(&s.transform());
        }

        GameObject& p = engine.createObject("Player");
        p.transform().setPosition({0, 0.75f, 0});
        player = &p.addComponent<Rigidbody>();
        player->setMass(1200);
        player->setConstraints(Constraints::FreezeRotation);
        GameObject& body = engine.createObject("PlayerBody", &p.transform());
        body.addComponent<BoxCollider>(glm::vec3(1.8f, 1.4f, 4.2f));
        playerBody = &body.transform();

        for (int i = 0; i < kTraffic; ++i) {
            GameObject& t = engine.createObject("Traffic");
            t.setLayer(car);
            t.transform().setPosition({laneX(i % kLanes), 0.8f, 30.f + i * 18.f});
            t.addComponent<BoxCollider>(glm::vec3(1.8f, 1.5f, 4.4f));
            Rigidbody& rb = t.addComponent<Rigidbody>();
            rb.setIsKinematic(true);
            GameObject& v = engine.createObject("TriggerVolume", &t.transform());
            v.setLayer(volume);
            v.addComponent<BoxCollider>(glm::vec3(1.8f, 1.5f, 4.4f)).setIsTrigger(true);
            traffic.push_back(&rb);
        }
    }

    // What the game does between steps: drive, slide the body, recycle cars and road.
    void drive() {
        ++step;
        glm::vec3 v = player->velocity();
        v.z = kPlayerSpeed;
        player->setVelocity(v);
        const float pz = player->position().z;
        playerBody->setLocalPosition({laneX((step / 40) % kLanes), 0, 0});
        for (Rigidbody* rb : traffic) {
            glm::vec3 at = rb->position();
            if (at.z < pz - 50.f)
                rb->transform().setPosition({at.x, at.y, at.z + kTraffic * 18.f});
            else
                rb->movePosition(at + glm::vec3(0, 0, kTrafficSpeed * Time::fixedDeltaTime()));
        }
        for (Transform* s : road)
            if (s->position().z < pz - kSection) s->setPosition(s->position() + glm::vec3(0, 0, kSections * kSection));
    }
};

void BM_PhysicsStepHighway(benchmark::State& state) {
    Highway h;
    for (int i = 0; i < 500; ++i) {  // warm: every pool and buffer at its working size
        h.drive();
        h.world.step(Time::fixedDeltaTime());
    }
    const long before = gAllocations.load();
    const std::uint64_t bulletBefore = PhysicsWorld::bulletHeapBlocks();
    for (auto _ : state) {
        h.drive();
        h.world.step(Time::fixedDeltaTime());
    }
    const long allocations = gAllocations.load() - before;
    const auto bulletAllocations = PhysicsWorld::bulletHeapBlocks() - bulletBefore;
    state.counters["bodies"] = static_cast<double>(h.world.rigidbodyCount() + kSections);
    state.counters["colliders"] = h.world.colliderCount();
    state.counters["new/step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["bullet heap/step"] =
        benchmark::Counter(static_cast<double>(bulletAllocations), benchmark::Counter::kAvgIterations);
    state.counters["playerZ"] = h.player->position().z;
}
BENCHMARK(BM_PhysicsStepHighway)->Unit(benchmark::kMicrosecond);

}  // namespace
