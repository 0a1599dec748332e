#pragma once
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rb::game {

class ChunksSpawner;
class GameManager;

// Moves its chunk six chunk lengths ahead a moment after the player's car has entered it, and
// shows the chunk's finish section once a mission's length is reached.
class Runner_Chunk : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<ChunksSpawner> currentChunk;
    float patchdistance = 1.f;  // the jump of one leapfrog once started
    float endLenght = 0.f;      // the mission length
    Handle<GameObject> lastpatch;  // the finish section
    Handle<GameManager> gameManager;

    Runner_Chunk();
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void NextPatchActive();
};

}  // namespace rb::game
