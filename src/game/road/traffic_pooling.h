#pragma once
// The traffic pool: a fixed set of traffic cars recycled ahead of the player's view.
#include "platform/core/references.h"
#include <vector>

#include "game/road/traffic_cars.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class Kesh_TrafficCar;

class Kesh_TrafficPooling : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // Not set by the pool itself: Instance() finds the pool in the scene on first use.
    static inline Handle<Kesh_TrafficPooling> instance;
    // Throws MissingReference when the scene has no active pool.
    static Kesh_TrafficPooling& Instance();

    // The camera object the pool measures behind and ahead from; the run controller points it at
    // whichever camera is shown. A handle rather than a Transform pointer so that a destroyed
    // camera reads as missing instead of dangling: use reference->transform().
    Handle<GameObject> reference;
    std::vector<Handle<GameObject>> lines;  // lane markers; a lane is its marker's world x
    std::vector<TrafficCars> trafficCars;   // car templates and their copy counts

    std::vector<Handle<Kesh_TrafficCar>> _trafficCars;  // the cars, in creation order
    int lastNum = 0;     // lane of the last car actually placed
    int randomLine = 0;  // lane drawn in the current placement
    // Shared by the lane and the distance draws, so no two draws in a row repeat.
    static inline int lastRandomNumber = 0;

    // Window of the road a car may stay in, measured from the reference along z.
    static constexpr float kBehind = 50.f;
    static constexpr float kAhead = 1200.f;
    // The tighter window of the first fill, so the opening road is laid out right away.
    static constexpr float kFirstBehind = 10.f;
    static constexpr float kFirstAhead = 20.f;

    Kesh_TrafficPooling();

    void start() override;
    void update() override;

    // A number in [min, max) other than the previous one drawn; stored as the new previous one.
    static int GenerateRandomNumber(int min, int max);

    // 0.25 s after start: places each car outside the first-fill window.
    void FirstGenrateTraffic();
    // Every 2 s: places each car that has left the window.
    void AnimateTraffic();
    // Moves the car to a fresh lane ahead, unless the lane repeats the previous placement.
    void ReAlignTraffic(Kesh_TrafficCar& car);

private:
    void placeOutside(float behind, float ahead);
    bool clipsAnother(const Kesh_TrafficCar& car) const;
    // Some car was made kinematic by a pause and has not been thawed yet. Bodies start dynamic
    // and only the pause freezes them, so while it is clear no car needs a look.
    bool carsFrozen_ = false;
};

}  // namespace rb::game
