#pragma once
// The player's car collecting coins and nitro pickups, and showing a nitro body while the nitro
// runs. Sits on the car's rigid-body object, which hears the triggers its body box meets.
#include "platform/core/references.h"
#include <array>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb {
class Collider;
}

namespace rb::game {

class SoundsManager;

class PickUpsCollision : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> coinParticle;     // switched on by a coin
    Handle<GameObject> boosterParticle;  // switched on by a nitro pickup
    Handle<SoundsManager> soundManage;
    Handle<GameObject> simplebody;                // the car's plain body
    std::array<Handle<GameObject>, 3> nosbody;    // the car's nitro bodies
    // Set by the nitro start: a nitro body is still to be chosen for this activation.
    static inline bool istexture = false;

    void update() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace rb::game
