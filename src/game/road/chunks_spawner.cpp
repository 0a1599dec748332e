/*
 * Lays out the road of the selected chapter at start: it creates the chunks in advance, switched
 * off and one chunk length after another along z, then switches on the first few. Later calls to
 * ActivateNextEnvChunk switch on one more each, in creation order, with counter marking the last
 * chunk switched on. A second spawner destroys itself and lays out nothing.
 */
#include "game/road/chunks_spawner.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace rb::game {

ChunksSpawner::ChunksSpawner() { bind("ActivateNextEnvChunk", &ChunksSpawner::ActivateNextEnvChunk); }

void ChunksSpawner::awake() {
    if (_instance && _instance.get() != this) {
        rb::destroy(gameObject());
        return;
    }
    _instance = this;
}

const std::vector<Template>* ChunksSpawner::chunkSetFor(int chapter) const {
    switch (chapter) {
        case 0: return &Chunks;
        case 1: return &ForestChunks;
        case 2: return &Desert;
        case 3: return &SnowChunks;
        default: return nullptr;
    }
}

void ChunksSpawner::start() {
    // A second spawner waiting for its deferred destroy must not lay out a second road.
    if (_instance.get() != this) return;
    const int chapter = chapterSelection->CurrentChapter;
    if (chapter >= 0 && chapter <= 3) {
        for (std::size_t i = 0; i < startChunk.size(); ++i)
            startChunk[i]->setActive(static_cast<int>(i) == chapter);
    }

    const std::vector<Template>* set = chunkSetFor(chapter);
    // With four highway templates the index runs 1, 2, 3, 0, 1. The chapter's own set needs at
    // least as many templates as the highway set, because at() throws past its end.
    const int cycle = static_cast<int>(Chunks.size());
    Engine& engine = gameObject().engine();
    for (int i = 1; i <= total_To_Spawn; ++i) {
        // The cycle always follows the highway set, so the first chunk uses template 1.
        chunk_counter = chunk_counter < cycle - 1 ? chunk_counter + 1 : 0;
        NewPos = glm::vec3(0.f, 0.f, Spawning_Z_Factor * static_cast<float>(i));
        if (!set) continue;
        const Template& make = set->at(static_cast<std::size_t>(chunk_counter));
        GameObject* chunk;
        {
            // Switched off before its components wake, so a chunk first wakes when it is used.
            Engine::CreationBatch batch(engine);
            chunk = &make(gameObject().scene(), &transform());
            chunk->transform().setPosition(NewPos);
            chunk->transform().setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            chunk->setActive(false);
        }
        AllSpawnedChunks.emplace_back(chunk);
    }

    // Ends as the index of the last chunk switched on: 5 after six, so the next activation takes
    // index 6.
    counter = 0;
    for (int index = 0; index < initial_OnChunks; ++index) {
        AllSpawnedChunks.at(static_cast<std::size_t>(index))->setActive(true);
        counter = index;
    }
}

// Needs a created chunk beyond counter; with ten created and six on, four calls succeed and a
// fifth throws.
void ChunksSpawner::ActivateNextEnvChunk() {
    ++counter;
    AllSpawnedChunks.at(static_cast<std::size_t>(counter))->setActive(true);
}

void ChunksSpawner::listReferences(ReferenceList& refs) const {
    refs("Chunks", Chunks)
        ("ForestChunks", ForestChunks)
        ("Desert", Desert)
        ("SnowChunks", SnowChunks)
        ("startChunk", startChunk)
        ("chapterSelection", chapterSelection);
}

}  // namespace rb::game
