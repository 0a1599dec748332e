/*
 * Tests how a road is laid out from chunk templates and how a chunk leaps ahead after the car
 * enters it. The fixture wires a spawner with templates whose names reveal their set and index; a
 * frame then fills AllSpawnedChunks, from which the tests read order, positions and active flags.
 * Most leap tests call onTriggerEnter or NextPatchActive directly, and one drives a car through
 * the physics world. The spawner and the run controller are reached through static instances, so a
 * test that builds another road must first destroy the old one and reset ChunksSpawner::_instance.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/catalogue.h"
#include "game/profile/splash.h"
#include "game/road/chunks_spawner.h"
#include "game/road/runner_chunk.h"
#include "game/run/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rb::game {
namespace {

using test::GameFixture;

// Serves both as the spacing of the chunks and as the depth of their trigger volumes, so
// neighbouring volumes meet without overlapping.
constexpr float kLength = 100.f;

// A chunk template that names its copy after its set and index and carries the chunk mover, its
// trigger volume and a hidden finish section.
Template chunkTemplate(std::string set, int index) {
    // Set and index are captured by value, because the template is called long after chunkTemplate
    // has returned.
    return [set, index](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& chunk = scene.createObject(set + std::to_string(index), parent);
        chunk.transform().setLocalPosition({5.f, 5.f, 5.f});  // the spawner's position wins
        auto& runner = chunk.addComponent<Runner_Chunk>();
        // The volume sits on the mover's own object: a static trigger reports to its object only.
        chunk.addComponent<BoxCollider>(glm::vec3(20.f, 5.f, kLength)).setIsTrigger(true);
        GameObject& finish = scene.createObject("lastpatch", &chunk.transform());
        finish.setActive(false);
        runner.lastpatch = finish;
        return chunk;
    };
}

std::vector<Template> chunkSet(const std::string& set, int count) {
    std::vector<Template> out;
    for (int i = 0; i < count; ++i) out.push_back(chunkTemplate(set, i));
    return out;
}

class ChunksTest : public GameFixture {
protected:

    void bootObject(Splash::Gametype type) {
        Splash& s = engine().createObject("Splash").addComponent<Splash>();
        s.gametype = type;
    }
    // A run controller that never runs: the chunks only read two of its fields.
    GameManager& runController(float levelDistance) {
        GameObject& go = engine().createObject("GameManager");
        // Switched off before the component is added, so the controller does not wake. That is why
        // its static instance is assigned by hand below.
        go.setActive(false);
        GameManager& gm = go.addComponent<GameManager>();
        gm.LevelDistance = levelDistance;
        GameManager::instance = gm;
        return gm;
    }
    // The spawner and its four start sections, wired before any of it wakes.
    ChunksSpawner& spawner(int chapter, int total, int switchedOn, int highwayTemplates = 4,
                           int otherTemplates = 4) {
        // The spawner gets a pointer to this fixture member further down, so all spawners of a
        // test share one chapter value. A change for a new spawner would also be seen by an older
        // one.
        chapter_.CurrentChapter = chapter;
        // Holds back waking until the batch ends on return. Without it the spawner could wake
        // while its template lists and start sections are still empty.
        Engine::CreationBatch batch(engine());
        GameObject& go = engine().createObject("chunksEnviroments");
        ChunksSpawner& s = go.addComponent<ChunksSpawner>();
        s.Chunks = chunkSet("Chunks", highwayTemplates);
        s.ForestChunks = chunkSet("ForestChunks", otherTemplates);
        s.Desert = chunkSet("Desert", otherTemplates);
        s.SnowChunks = chunkSet("SnowChunks", otherTemplates);
        for (int i = 0; i < 4; ++i) {
            GameObject& start = engine().createObject("StartChunk" + std::to_string(i), &go.transform());
            start.setActive(i % 2 == 0);  // a pattern that no chapter produces
            s.startChunk.emplace_back(start);
        }
        s.total_To_Spawn = total;
        s.Spawning_Z_Factor = kLength;
        s.initial_OnChunks = switchedOn;
        s.chapterSelection = &chapter_;
        return s;
    }
    static std::vector<std::string> names(const ChunksSpawner& s) {
        std::vector<std::string> out;
        for (const auto& c : s.AllSpawnedChunks) out.push_back(c->name());
        return out;
    }
    static Runner_Chunk& runner(const Handle<GameObject>& chunk) { return *chunk->getComponent<Runner_Chunk>(); }
    static GameObject& finish(const Handle<GameObject>& chunk) { return *runner(chunk).lastpatch; }

    ChapterSelection chapter_;
};

struct LayoutCase {
    int chapter;
    int highwayTemplates;
    int total;
    int switchedOn;
    std::vector<std::string> expected;
    // Expected index of the last chunk that was switched on: 3 on gives 2, 1 on gives 0. With none
    // on it is 0 as well.
    int counter;
};

TEST_F(ChunksTest, ChunksFollowTheHighwayCycleWhicheverSetIsUsedAndTheFirstFewAreOn) {
    // The chunk at place i uses template (i + 1) modulo the number of highway templates. With 4
    // the order is 1, 2, 3, 0, 1, 2; with 3 it is 1, 2, 0, 1, 2; with 1 it is always 0. A
    // chapter's own set therefore needs at least as many templates as the highway set.
    const LayoutCase cases[] = {
        {0, 4, 6, 3, {"Chunks1", "Chunks2", "Chunks3", "Chunks0", "Chunks1", "Chunks2"}, 2},
        // The desert set has four templates, yet the cycle is that of the three highway ones.
        {2, 3, 5, 1, {"Desert1", "Desert2", "Desert0", "Desert1", "Desert2"}, 0},
        {1, 1, 3, 3, {"ForestChunks0", "ForestChunks0", "ForestChunks0"}, 2},
        {3, 2, 3, 0, {"SnowChunks1", "SnowChunks0", "SnowChunks1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        ChunksSpawner& s = spawner(c.chapter, c.total, c.switchedOn, c.highwayTemplates);
        frames(1);
        EXPECT_EQ(names(s), c.expected);
        EXPECT_EQ(s.counter, c.counter);
        for (int i = 0; i < static_cast<int>(s.AllSpawnedChunks.size()); ++i) {
            GameObject& chunk = *s.AllSpawnedChunks[i];
            EXPECT_EQ(chunk.activeSelf(), i < c.switchedOn) << i;
            EXPECT_EQ(chunk.transform().parent(), &s.transform());
            // The first chunk lies one length out, at 100 and not at 0. The exact match also shows
            // that the template's own offset of 5 on each axis was overwritten.
            EXPECT_EQ(chunk.transform().position(), glm::vec3(0.f, 0.f, kLength * static_cast<float>(i + 1)));
            EXPECT_EQ(chunk.transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
        }
        // A chunk that stayed off has not woken: its mover has not started.
        if (c.switchedOn < c.total) {
            EXPECT_FALSE(runner(s.AllSpawnedChunks.back()).started());
        }
        // The next case needs a clean start: a spawner that finds a live instance destroys itself.
        // The frame lets the destruction complete before the next road is built.
        engine().destroy(s.gameObject());
        ChunksSpawner::_instance.reset();
        frames(1);
    }
}

TEST_F(ChunksTest, TheStartSectionOfTheChapterIsTheOnlyOneOn) {
    for (int chapter = 0; chapter < 4; ++chapter) {
        SCOPED_TRACE(chapter);
        ChunksSpawner& s = spawner(chapter, 2, 1);
        frames(1);
        // The fixture switches sections 0 and 2 on beforehand, so the spawner has to switch
        // sections off as well as on. For chapter 1 both of those must go off and section 1 must
        // come on.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.startChunk[i]->activeSelf(), i == chapter) << i;
        engine().destroy(s.gameObject());
        ChunksSpawner::_instance.reset();
        frames(1);
    }
}

TEST_F(ChunksTest, AChapterOutsideTheFourCreatesNoChunksAndLeavesTheStartSections) {
    // The nearest values on either side of the valid range 0 to 3.
    for (int chapter : {-1, 4}) {
        SCOPED_TRACE(chapter);
        ChunksSpawner& s = spawner(chapter, 5, 0);
        // Counted before the frame in which the layout would happen, so it covers just the four
        // start sections.
        const int childrenBefore = s.transform().childCount();
        frames(1);
        EXPECT_TRUE(s.AllSpawnedChunks.empty());
        EXPECT_EQ(s.transform().childCount(), childrenBefore);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.startChunk[i]->activeSelf(), i % 2 == 0) << i;
        EXPECT_EQ(s.counter, 0);
        engine().destroy(s.gameObject());
        ChunksSpawner::_instance.reset();
        frames(1);
    }
}

TEST_F(ChunksTest, ASecondSpawnerDestroysItsOwnObjectAndLaysOutNothing) {
    ChunksSpawner& first = spawner(0, 3, 1);
    frames(1);
    ChunksSpawner& second = spawner(0, 3, 1);
    // Handles are kept because the frame below destroys the object. They then test as false,
    // whereas the reference would dangle.
    Handle<GameObject> secondObject = second.gameObject();
    Handle<ChunksSpawner> secondHandle = second;
    int built = 0;
    const Template counting = [&built](Scene& scene, Transform* parent) -> GameObject& {
        ++built;
        return scene.createObject("Counted", parent);
    };
    // Replacing the templates after creation still works, since the layout waits for the next
    // frame. Chapter 0 draws from this list, so any layout by the second spawner would raise the
    // count.
    second.Chunks.assign(2, counting);
    frames(1);
    EXPECT_EQ(built, 0);  // it went before laying out a road of its own
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(ChunksSpawner::_instance.get(), &first);
    EXPECT_EQ(first.AllSpawnedChunks.size(), 3u);
}

TEST_F(ChunksTest, ActivateNextEnvChunkSwitchesOnTheChunkAfterTheLastOneOn) {
    ChunksSpawner& s = spawner(0, 4, 2);
    frames(1);
    // Called by name, so the method must stay registered under exactly this string. Two chunks
    // start on, which puts the counter at 1, and the call moves it to 2.
    ASSERT_TRUE(s.callMethod("ActivateNextEnvChunk"));
    EXPECT_EQ(s.counter, 2);
    EXPECT_TRUE(s.AllSpawnedChunks[2]->activeSelf());
    EXPECT_FALSE(s.AllSpawnedChunks[3]->activeSelf());
}

TEST_F(ChunksTest, AChunkTakesItsJumpAndTheMissionLengthWhenItStarts) {
    bootObject(Splash::Gametype::Mission);
    runController(1234.f);
    ChunksSpawner& s = spawner(0, 3, 1);
    // The chunks exist only once the spawner has laid them out, so one more frame is given for
    // their own start.
    frames(2);
    Runner_Chunk& on = runner(s.AllSpawnedChunks[0]);
    // The jump is six lengths although this road has only three chunks, so it does not follow from
    // the number spawned.
    EXPECT_FLOAT_EQ(on.patchdistance, 6 * kLength);
    EXPECT_FLOAT_EQ(on.endLenght, 1234.f);
    EXPECT_EQ(on.gameManager.get(), GameManager::instance.get());
    EXPECT_EQ(on.currentChunk.get(), &s);
    // A chunk switched on later starts then, with the same jump.
    Runner_Chunk& later = runner(s.AllSpawnedChunks[1]);
    // Still the value from before the start, which shows that a switched-off chunk has not
    // computed its jump yet.
    EXPECT_FLOAT_EQ(later.patchdistance, 1.f);
    s.ActivateNextEnvChunk();
    frames(1);
    EXPECT_FLOAT_EQ(later.patchdistance, 6 * kLength);
}

TEST_F(ChunksTest, WithoutARunControllerAChunkKeepsNoMissionLength) {
    ChunksSpawner& s = spawner(0, 2, 1);
    frames(2);
    Runner_Chunk& on = runner(s.AllSpawnedChunks[0]);
    EXPECT_FLOAT_EQ(on.patchdistance, 6 * kLength);
    EXPECT_EQ(on.endLenght, 0.f);
    EXPECT_FALSE(on.gameManager);
}

class LeapfrogTest : public ChunksTest {
protected:
    // The boot object and the run controller come before the road, because chunks read the
    // controller when they start. All six chunks are on and lie at 100 to 600, so a jump of 600
    // takes the first one to 700, directly behind the last.
    LeapfrogTest() {
        bootObject(Splash::Gametype::infinite);
        gm_ = &runController(0.f);
        road_ = &spawner(0, 6, 6);
        frames(1);
        GameObject& car = engine().createObject("Car");
        car.setTag("MainPlayer");
        car_ = &car.addComponent<BoxCollider>();
    }
    Handle<GameObject> chunk(int i) { return road_->AllSpawnedChunks[i]; }
    glm::vec3 at(int i) { return chunk(i)->transform().position(); }

    GameManager* gm_ = nullptr;
    ChunksSpawner* road_ = nullptr;
    Collider* car_ = nullptr;
};

TEST_F(LeapfrogTest, TheCarEnteringMovesTheChunkSixLengthsAheadOneAndAHalfSecondsLater) {
    // Uneven x and y values show that the jump changes z alone.
    chunk(2)->transform().setPosition({2.f, 1.f, 300.f});
    runner(chunk(2)).onTriggerEnter(*car_);
    // The two waits end at 1.45 and 1.55 seconds, on either side of the delay of 1.5.
    seconds(1.45);
    EXPECT_EQ(at(2), glm::vec3(2.f, 1.f, 300.f));
    seconds(0.1);
    EXPECT_EQ(at(2), glm::vec3(2.f, 1.f, 300.f + 6 * kLength));
    EXPECT_EQ(at(1).z, 2 * kLength);  // the others stay
    seconds(3);
    EXPECT_EQ(at(2).z, 300.f + 6 * kLength);  // one entry, one jump
}

TEST_F(LeapfrogTest, EnteringTwiceWithinTheDelayMovesTheChunkTwice) {
    runner(chunk(0)).onTriggerEnter(*car_);
    seconds(0.5);
    // Each entry schedules its own jump and does not restart the pending one. Entries at 0 and 0.5
    // seconds give jumps at 1.5 and 2.0, so z is 700 at the first check and 1300 at the second.
    runner(chunk(0)).onTriggerEnter(*car_);
    seconds(1.05);
    EXPECT_EQ(at(0).z, kLength + 6 * kLength);
    seconds(0.5);
    EXPECT_EQ(at(0).z, kLength + 12 * kLength);
}

TEST_F(LeapfrogTest, OnlyTheTaggedCarOrAColliderOfItsBodyCounts) {
    GameObject& other = engine().createObject("Traffic");
    other.setTag("Player");
    runner(chunk(0)).onTriggerEnter(other.addComponent<BoxCollider>());

    // A collider on an untagged child of the car's body.
    GameObject& body = engine().createObject("CarBody");
    body.setTag("MainPlayer");
    // The body ties the wheel's collider to the tagged object. The wheel has no tag itself, so the
    // entry counts only through the body it belongs to.
    body.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& wheel = engine().createObject("Wheel", &body.transform());
    runner(chunk(1)).onTriggerEnter(wheel.addComponent<BoxCollider>());

    seconds(2);
    EXPECT_EQ(at(0).z, kLength);
    EXPECT_EQ(at(1).z, 2 * kLength + 6 * kLength);
}

TEST_F(LeapfrogTest, TheRealTriggerVolumeSeesTheCarDriveIn) {
    // The world must exist before the colliders it should see.
    ChunksSpawner::_instance.reset();
    // The fixture's road was built without physics and cannot report the car, so it is replaced by
    // one created after the world.
    engine().destroy(road_->gameObject());
    frames(1);
    enablePhysics();
    ChunksSpawner& s = spawner(0, 3, 3);
    frames(1);
    GameObject& car = engine().createObject("PhysicsCar");
    car.setTag("MainPlayer");
    // Starts outside the volumes, because the trigger reports an entry and not a car that was
    // inside from the beginning.
    car.transform().setPosition({0.f, 0.f, -200.f});
    car.addComponent<Rigidbody>().setIsKinematic(true);
    car.addComponent<BoxCollider>(glm::vec3(2.f, 1.f, 4.f));
    frames(2);
    // The first volume spans z 50 to 150 and the car, 4 long, covers 98 to 102. It stays clear of
    // the second volume, which begins at 150.
    car.transform().setPosition({0.f, 0.f, kLength});  // into the first chunk's volume only
    frames(2);
    seconds(1.6);
    EXPECT_EQ(s.AllSpawnedChunks[0]->transform().position().z, kLength + 6 * kLength);
    EXPECT_EQ(s.AllSpawnedChunks[1]->transform().position().z, 2 * kLength);
}

struct FinishCase {
    const char* name;
    Splash::Gametype type;
    float endLength;  // the chunk jumps from 100 to 700
    bool msgCallOff;
    bool shownBefore;
    bool shownAfter;
};

TEST_F(LeapfrogTest, TheFinishSectionShowsOnceAMissionChunkJumpsToItsLength) {
    using G = Splash::Gametype;
    // Only a mission chunk that lands at or past the length has its section set: on while
    // isMsgCallOff is false, off once it is true. Short of the length the section keeps its former
    // state, hence the pair at 700.5 and 701 with one staying off and the other on.
    const FinishCase cases[] = {
        {"mission, lands on the length", G::Mission, 700.f, false, false, true},
        {"mission, lands past the length", G::Mission, 650.f, false, false, true},
        {"mission, short of the length", G::Mission, 700.5f, false, false, false},
        {"mission, short of the length, finish already reached", G::Mission, 701.f, true, true, true},
        {"mission, finish reached", G::Mission, 650.f, true, true, false},
        {"endless never touches it", G::infinite, 0.f, true, true, true},
        {"challenge never touches it", G::Challenge, 0.f, false, false, false},
        {"free mode never touches it", G::freeMode, 0.f, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Handle<GameObject> ch = chunk(0);
        // Put back before each case, as the previous case left the chunk at 700.
        ch->transform().setPosition({0.f, 0.f, kLength});
        Splash::Instance().gametype = c.type;
        gm_->isMsgCallOff = c.msgCallOff;
        // Written directly, because the chunk read the controller's length of 0 when it started
        // and does not read it again for a jump.
        runner(ch).endLenght = c.endLength;
        finish(ch).setActive(c.shownBefore);
        runner(ch).NextPatchActive();
        EXPECT_EQ(at(0).z, 7 * kLength);
        EXPECT_EQ(finish(ch).activeSelf(), c.shownAfter);
    }
}

TEST_F(LeapfrogTest, EveryMissionChunkThatJumpsPastTheLengthShowsItsFinish) {
    Splash::Instance().gametype = Splash::Gametype::Mission;
    for (int i = 0; i < 6; ++i) runner(chunk(i)).endLenght = 850.f;
    // Chunks 0 and 1 land at 700 and 800; 2 to 5 land at 900 and beyond.
    for (int i = 0; i < 6; ++i) runner(chunk(i)).NextPatchActive();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(finish(chunk(i)).activeSelf(), i >= 2) << i;
    // Once the finish is reached, the sections of later jumps go away.
    gm_->isMsgCallOff = true;
    // This landing is past 850, yet the flag keeps the section off. Chunk 5 does not jump again,
    // so its section stays on: the flag takes effect only at a chunk's next jump.
    runner(chunk(0)).NextPatchActive();  // to 1300
    EXPECT_FALSE(finish(chunk(0)).activeSelf());
    EXPECT_TRUE(finish(chunk(5)).activeSelf());
}

}  // namespace
}  // namespace rb::game
