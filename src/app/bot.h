#pragma once
// The autoplay driver's decisions, kept apart from the input plumbing so they can be tested on
// made-up roads: which lane to be in, given what is on the road ahead.
#include <vector>

namespace rb::app {

// None reaches the run and starts it, then leaves the driving to a script or the player's hands.
enum class BotStyle { Careful, Reckless, None };

struct BotObstacle {
    float x = 0;   // world x of the traffic car
    float z = 0;   // world z of its centre
    float vz = 0;  // its forward speed (negative: oncoming)
};

struct BotView {
    float carX = 0;   // the player's body, world x
    float carZ = 0;
    float speed = 0;  // the player's forward speed
    std::vector<float> lanes;  // lane centres, rising
    std::vector<BotObstacle> obstacles;
};

// Index of the lane nearest to x.
int laneOf(const std::vector<float>& lanes, float x);

// Seconds until the car would reach something in lane `lane` (a large number when clear).
float timeToContact(const BotView& view, int lane);

// The lane to steer for: the careful bot keeps its lane while it is clear and otherwise moves to
// the clearest lane it can reach safely; the reckless bot heads for the nearest car ahead.
int chooseLane(const BotView& view, BotStyle style);

}  // namespace rb::app
