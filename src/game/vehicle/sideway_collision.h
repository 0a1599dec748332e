#pragma once
// Sparks where the player's car scrapes along this object (a rail, a traffic car's side).
#include "platform/core/references.h"
#include <cstddef>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb {
struct Collision;
}

namespace rb::game {

class sidewayCollision : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    std::vector<Template> hitParticle;  // [0] is the spark effect
    Handle<GameObject> player;          // the sparks ride along with it
    Handle<GameObject> obj;             // the spark effect made last

    static constexpr float kSparkLife = 0.35f;
    static constexpr float kHitFlagTime = 0.5f;
    // The most sparks the cars share; with all of them lit, a new scrape takes the one lit
    // longest ago. A run rarely has more than two lit at once.
    static constexpr std::size_t kSparkCap = 6;

    sidewayCollision();

    void onCollisionEnter(const Collision& collision) override;
    // Delayed call: the scrape is over for the run controller.
    void HitFunc();
    // Delayed call: the sparks whose time is up go out.
    void SparkOut();

    // The spark effects made so far, in the order they were last lit; they go out instead of
    // being destroyed and are lit again for the next scrape of any car. A lit one rides on its
    // rider; one that is out lies at the scene's root.
    struct Spark {
        Handle<GameObject> object;
        const std::type_info* kind;  // the template that made it
        const Transform* rider;      // whose sparks they are (only compared)
        double outAt;
    };
    static std::vector<Spark> sparks;
    static void light(std::size_t i, double now);  // sparks[i] lit now: last in the order
    // Makes the shared sparks of `effect` riding on `rider` before the run, unlit, so that no
    // scrape has to build one while the cars are moving.
    static void stockSparks(Scene& scene, const Template& effect, GameObject& rider);
};

}  // namespace rb::game
