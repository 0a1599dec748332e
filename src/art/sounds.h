#pragma once
// The game's sounds, each made in code on first use (see clips.cpp for which name is which).
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace rb::art::sounds {

using Clip = std::shared_ptr<AudioClip>;

// Interface.
Clip uiClick(std::string name);     // a touch on a menu element
Clip button(std::string name);      // a pressed button, the finish, the count-up
Clip tick(std::string name);        // a counter stepping
Clip swishRight(std::string name);  // the nitro burning
Clip swishLeft(std::string name);
Clip purchase(std::string name);
Clip sensitivity(std::string name);
Clip resume(std::string name);
Clip gearShift(std::string name);   // the gear shift, and a car bought
Clip startGame(std::string name);
Clip finishFanfare(std::string name);

// Driving.
Clip trafficHit(std::string name);
Clip nitroStart(std::string name);
Clip crash(std::string name);
Clip nearMiss(std::string name);
Clip brake(std::string name);
Clip boosterPickup(std::string name);
Clip coinPickup(std::string name);

// Loops: each ends where it starts.
Clip engineLoop(std::string name);
Clip cockpitHum(std::string name);

// Music, each a loop of more than 30 seconds without a repeat inside.
Clip menuTune(std::string name);
Clip gameplayTune(std::string name);

}  // namespace rb::art::sounds
