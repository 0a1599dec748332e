#include "game/road/pickup_pooling.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/profile/splash.h"
#include "game/road/pickup_obj.h"
#include "game/run/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace rb::game {

PickUpPooling::PickUpPooling() { bind("AnimateTraffic", &PickUpPooling::AnimateTraffic); }

void PickUpPooling::start() {
    if (GameManager::instance->cameraCounter == 2) {
        reference = GameManager::instance->DashBoardCam;
    } else if (Camera* main = Camera::main()) {
        reference = &main->gameObject();
    }
    // (Without a main camera the scene's own reference stays.)

    Engine& engine = gameObject().engine();
    for (const PickUps& entry : Pick) {
        for (int i = 0; i < entry.frequence; ++i) {
            GameObject& copy = engine.instantiate(entry.trafficCar, &transform());
            PickUp_Obj* group = copy.getComponent<PickUp_Obj>();
            if (!group) group = &copy.addComponent<PickUp_Obj>();
            _trafficCars.push_back(group);
            copy.setActive(false);
        }
    }

    AnimateTraffic();
    invokeRepeating("AnimateTraffic", 0.25f, 0.25f);
}

int PickUpPooling::GenerateRandomNumber(int min, int max) {
    // A range that holds nothing but the previous number would never yield another one.
    if (max - min <= 1) {
        lastRandomNumber = min;
        return min;
    }
    int n;
    do {
        n = Random::range(min, max);
    } while (n == lastRandomNumber);
    lastRandomNumber = n;
    return n;
}

void PickUpPooling::AnimateTraffic() {
    for (const Handle<PickUp_Obj>& handle : _trafficCars) {
        PickUp_Obj& group = *handle;
        const float refZ = reference->transform().position().z;
        // Groups that are off still have their last position, so they enter the road here too.
        const float z = group.transform().position().z;
        if (refZ - z > kBehind || z - refZ > kAhead) ReAlignTraffic(group);
    }
}

void PickUpPooling::ReAlignTraffic(PickUp_Obj& group) {
    Transform& t = group.transform();
    for (Transform* child : t.children()) child->gameObject().setActive(true);

    const int r = GenerateRandomNumber(0, static_cast<int>(lines.size()));
    randomLine = r;
    if (r != lastNum) {
        lastNum = r;
        GameObject& obj = group.gameObject();
        if (!obj.activeSelf()) obj.setActive(true);
        const float x = lines.at(static_cast<std::size_t>(r))->transform().position().x;
        const float y = t.position().y;
        const float z = reference->transform().position().z + static_cast<float>(GenerateRandomNumber(400, 800));
        t.setPosition({x, y, z});
        t.setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    } else if (Splash::Instance().mode == Splash::Mode::TwoWay) {
        // Stays where it is; the next pass draws again.
        group.gameObject().setActive(false);
    }
}

}  // namespace rb::game
