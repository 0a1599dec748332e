/*
 * Picks the camera the pools measure from and redraws random numbers until one differs from the
 * last.
 */
#include "game/road/pool_support.h"

#include "game/run/game_manager.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"

namespace rb::game {

Handle<GameObject> startReference(const Handle<GameObject>& current) {
    if (GameManager::instance->cameraCounter == 2) return GameManager::instance->DashBoardCam;
    if (Camera* main = Camera::main()) return &main->gameObject();
    return current;
}

int drawDifferent(int min, int max, int& last) {
    if (max - min <= 1) {
        last = min;
        return min;
    }
    int n;
    // Can end because the range holds at least two numbers; a `last` outside it, such as 650 for
    // lanes 0 to 2, excludes nothing.
    do {
        n = Random::range(min, max);
    } while (n == last);
    last = n;
    return n;
}

}  // namespace rb::game
