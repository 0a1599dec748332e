#pragma once
// The player's car: reads the controls once per frame after everything else has moved, and is
// the only writer of the car's forward velocity (world z of its rigid body). Sideways motion is
// a local x offset of the body between two limits, not physics.
#include "platform/core/references.h"
#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb {
class Rigidbody;
class Camera;
class Trail;
class Material;
class Collider;
}  // namespace rb

namespace rb::game {

class GameManager;
class SoundsManager;

class MyPlayer : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<MyPlayer> Instance;

    // Tuning, set by the scene.
    float minSpeed = 0.f;      // floor while coasting in the manual scheme
    float maxSpeed = 0.f;      // cap under throttle; the run start puts the car's top speed here
    float tiltSpeed = 0.f;     // lateral speed of the body at full steering
    float speedOffset = 0.f;   // forward acceleration in gears 0 to 4
    float returnOffset = 0.f;  // deceleration while coasting in the manual scheme
    float zRot = 0.f;          // yaw of the body at full steering, degrees
    float bodyTiltValue = 0.f; // roll factor of the lean
    float minBoundary = 0.f;
    float maxBoundary = 0.f;
    std::vector<std::shared_ptr<Material>> BrakeLight;
    Handle<GameObject> SteeringMove;
    Handle<SoundsManager> soundManage;
    std::array<Handle<Trail>, 2> trails;  // from the body's first two children at start

    // Run-time state.
    float direction = 0.f;   // -1 full left .. +1 full right
    glm::vec3 vel{0.f};      // last velocity read from or written to the rigid body
    float speed = 0.f;       // vel.z at frame end; capped at 10 inside a steered frame
    bool isLeftPress = false;
    bool isRightPress = false;
    bool isBreakPress = false;
    bool isAcceleration = false;
    bool isHitWithAI = false;
    Handle<GameObject> playerBody;  // tag "body"
    Handle<GameObject> BodyCar;     // tag "Player"
    Handle<GameObject> wheels;      // tag "tyre"
    Handle<Rigidbody> rigidbody;
    Handle<Camera> cam;             // tag "MainCamera"; the run controller swaps it
    float steeringRot = 0.f;
    int CurrentGear = 0;
    bool isGearChangedCompleted = false;
    float audioLerp = 6.f;
    float soundMultipler = 0.f;
    float pitch = 0.f;
    float speedpitch = 0.5f;
    float timer = 0.f;
    float breaktimer = 0.f;
    bool brakeOneTime = false;
    bool isEndOneTime = false;
    Handle<GameManager> localgamemanger;

    MyPlayer();

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

    // On-screen controls: true while held, false on release.
    void LeftClick(bool clickEvent);
    void RightClick(bool clickEvent);
    void SpeedCar(bool eventClick);
    void BreakPress(bool clickEvent);

    void HandleTilt();     // lateral move and lean, gain 1
    void NewHandleTilt();  // the same with gain 2.2 (tilt steering)
    void GearChangeDelay();
    void GearNitroDisable();
    void LevelEndFunc();

private:
    void step();
    void lateralMove(float gain);
    void writeVelocity();
    void turnWheels();
    void readVelocity();
    void easeFieldOfView(float target);
    void engagePitchRise();
    void shiftGears();
    void setTrailsEmitting(bool on);
    void blendSteeringWheel(float fraction);
    float forwardZ() const;
    float thrust() const;
    void showBrakeLights(bool on);

    bool brakeLightsLit_ = false;
};

}  // namespace rb::game
