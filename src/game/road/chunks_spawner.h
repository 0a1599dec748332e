#pragma once
#include "platform/core/references.h"
#include <vector>

#include <glm/vec3.hpp>

#include "game/profile/catalogue.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace rb::game {

// Lays out the road of a run once, from the chunk templates of the current chapter, and switches
// on the first few. The chunks then leapfrog ahead of the car by themselves (Runner_Chunk).
class ChunksSpawner : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<ChunksSpawner> _instance;
    // The spawner registered first; callers do not test for absence.
    static ChunksSpawner& Instance() { return *_instance; }

    // Chunk templates per chapter. The other sets are indexed with the counter that cycles over
    // `Chunks`, so they must hold at least as many templates.
    std::vector<Template> Chunks;        // chapter 0, highway
    std::vector<Template> ForestChunks;  // chapter 1
    std::vector<Template> Desert;        // chapter 2
    std::vector<Template> SnowChunks;    // chapter 3
    std::vector<Handle<GameObject>> startChunk;  // the start section of each chapter
    int total_To_Spawn = 0;
    float Spawning_Z_Factor = 0.f;  // length of one chunk along z
    int initial_OnChunks = 0;
    std::vector<Handle<GameObject>> AllSpawnedChunks;  // creation order
    int counter = 0;                                    // index of the last chunk switched on
    ChapterSelection* chapterSelection = nullptr;

    ChunksSpawner();
    void awake() override;
    void start() override;

    // For scene events: switches on the chunk after the last one switched on.
    void ActivateNextEnvChunk();

private:
    const std::vector<Template>* chunkSetFor(int chapter) const;

    int chunk_counter = 0;  // template index of the last chunk created
    glm::vec3 NewPos{0.f};
};

}  // namespace rb::game
