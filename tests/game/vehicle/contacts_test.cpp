/*
 * Drives the car's contact handling through a small physics scene: pickups are moved onto a fixed
 * car, and the car's body is slid into a rail. PickUpsCollision on the car root answers pickups by
 * changing the GameManager's booster fields and playing sounds through the SoundsManager, and it
 * also swaps the plain body for a nitro one. sidewayCollision on the rail lights sparks and raises
 * isSideWayHit for a while. The tests write the manager's flags by hand and then step frames.
 * Since istexture is static and sparks are shared between rails, the order of steps within a test
 * matters.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/audio/sounds_manager.h"
#include "game/game_fixture.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/pickups_collision.h"
#include "game/vehicle/sideway_collision.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/ui/image.h"

namespace rb::game::test {
namespace {

// Remembers where the car model last touched this object, to check the sparks' spot.
class ModelContactLog : public Component {
public:
    // Sits on the rail next to the component under test and so sees the same collision. The check
    // for contacts comes before the first one is read.
    void onCollisionEnter(const Collision& c) override {
        if (c.gameObject->compareTag("Player") && !c.contacts.empty()) point = c.contacts[0].point;
    }
    // Starts far outside the scene, so a touch that was never recorded cannot match a spark's
    // position by chance.
    glm::vec3 point{1e9f};
};

// The player's car with its contact components, the run controller and the sound controller.
// Fixed steps match frames one to one (dt 0.02), so an event lands in a known frame.
class ContactsScene : public rb::test::GameFixture {
public:
    static constexpr float kStep = 0.02f;

    ContactsScene() {
        // This flag is static and would carry over from the test before. The fixed seed makes the
        // random choice of nitro body the same on every run.
        PickUpsCollision::istexture = false;
        Random::seed(11);

        Splash& splash = object("Splash").addComponent<Splash>();
        splash.gametype = Splash::Gametype::infinite;
        gm = &object("GameManager").addComponent<GameManager>();
        gm->setEnabled(false);  // its frame step is not under test; its fields and calls are
        gauge = &object("Gauge").addComponent<Image>();
        gm->boosterfillimage = {gauge};

        GameObject& snd = object("SoundsManager");
        sounds = &snd.addComponent<SoundsManager>();
        pickUpSource = &object("pickUpSource", &snd.transform()).addComponent<AudioSource>();
        pickUpSource->playOnAwake = false;
        sounds->pickUpSource = pickUpSource;
        sounds->CoinPickUpSound = AudioClip::silence("Coin", 0.2f);
        sounds->BoosterpickupSound = AudioClip::silence("Booster", 0.4f);

        GameObject& car = object("PlayerCar");
        carRoot = &car;
        // Without gravity and with all axes frozen the car stays at the origin, so pickups can be
        // brought to it. The box sits on the child "body" while the contact component is on the
        // root with the Rigidbody.
        auto& rb = car.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setConstraints(Constraints::FreezeAll);
        car.addComponent<MyPlayer>().setEnabled(false);  // present for isHitWithAI only
        body = &object("body", &car.transform());
        body->setTag("body");
        body->addComponent<BoxCollider>(glm::vec3(2.f, 1.f, 4.f));
        // The model hangs under "body", so sliding the body sideways carries the model and its
        // variants along while the root stays where it is.
        model = &object("CarModel", &body->transform());
        model->setTag("Player");
        simplebody = &object("simplebody", &model->transform());
        // The nitro bodies start switched off and the plain one on, which is the state the body
        // tests expect to return to.
        for (int i = 0; i < 3; ++i) nosbody[i] = &object(("nosbody" + std::to_string(i)).c_str(), &model->transform(), false);

        contacts = &car.addComponent<PickUpsCollision>();
        contacts->soundManage = sounds;
        contacts->coinParticle = &effect("coinParticle", car.transform());
        contacts->boosterParticle = &effect("boosterParticle", car.transform());
        contacts->simplebody = simplebody;
        for (int i = 0; i < 3; ++i) contacts->nosbody[static_cast<std::size_t>(i)] = nosbody[i];
        // Lets the components run their first step before a test touches them.
        frames(1);
    }
    // A missing reference is logged rather than thrown; none may pass unnoticed.
    void TearDown() override {
        for (const auto& line : log_->lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }

    GameObject& object(const char* name, Transform* parent = nullptr, bool active = true) {
        GameObject& o = engine().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    // Made inactive and not looping, so finding it active later proves that a pickup switched it
    // on.
    GameObject& effect(const char* name, Transform& parent) {
        GameObject& o = object(name, &parent, false);
        o.addComponent<Particles>().loop = false;
        return o;
    }
    // A pickup trigger lying out of the car's way until it is moved onto the car.
    GameObject& pickup(const char* tag) {
        GameObject& o = object(tag);
        o.setTag(tag);
        o.transform().setPosition({0.f, 0.f, 100.f});
        o.addComponent<BoxCollider>(glm::vec3(1.f)).setIsTrigger(true);
        return o;
    }
    // Places the pickup inside the car's box, then steps twice to let the trigger event arrive and
    // be handled. The pickup is placed rather than moved, so nothing depends on its speed.
    void drive(GameObject& p) {
        p.transform().setPosition(carRoot->transform().position());
        frames(2, kStep);
    }
    // Counts by clip identity, so coin and booster sounds played through the same source are kept
    // apart.
    int oneShotsOf(const std::shared_ptr<AudioClip>& clip) const {
        int n = 0;
        for (const auto& r : pickUpSource->oneShots()) n += r.clip == clip;
        return n;
    }
    int nosOn() const {
        int n = 0;
        for (GameObject* b : nosbody) n += b->activeSelf();
        return n;
    }

    // As a member initialiser this runs before the constructor body, so physics is on before the
    // first collider or Rigidbody is created.
    PhysicsWorld& world_ = enablePhysics();
    GameManager* gm = nullptr;
    Image* gauge = nullptr;
    SoundsManager* sounds = nullptr;
    AudioSource* pickUpSource = nullptr;
    GameObject* carRoot = nullptr;
    GameObject* body = nullptr;
    GameObject* model = nullptr;
    GameObject* simplebody = nullptr;
    std::array<GameObject*, 3> nosbody{};
    PickUpsCollision* contacts = nullptr;
};

// --- Pickups ---

TEST_F(ContactsScene, CoinPlaysItsSoundOnceShowsItsEffectAndVanishesWithoutCounting) {
    GameObject& coin = pickup("Coin");
    const int coinsBefore = GameStats::CoinCount();
    drive(coin);
    frames(5, kStep);  // lying still inside the car does not collect it again

    EXPECT_EQ(pickUpSource->oneShotCount(), 1);
    EXPECT_EQ(oneShotsOf(sounds->CoinPickUpSound), 1);
    EXPECT_TRUE(contacts->coinParticle->activeSelf());
    EXPECT_FALSE(contacts->boosterParticle->activeSelf());
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(GameStats::CoinCount(), coinsBefore);
    EXPECT_EQ(gm->boosterIncrement, 0.f);
    EXPECT_EQ(gm->boosterNum, 0.f);
}

// Each pickup adds 33.33 to the charge and one to the level. After three the charge is 99.99,
// which is no longer below the limit of 99, so the fourth changes neither value, yet it still
// vanishes and plays its sound.
TEST_F(ContactsScene, ThreeNitroPickupsFillTheGaugeAndAFourthAddsNothing) {
    const struct {
        float increment;
        float level;
    } after[] = {{33.33f, 1.f}, {66.66f, 2.f}, {99.99f, 3.f}, {99.99f, 3.f}};
    int n = 0;
    for (const auto& want : after) {
        GameObject& booster = pickup("Booster");
        drive(booster);
        ++n;
        EXPECT_FALSE(booster.activeSelf()) << n;
        EXPECT_EQ(oneShotsOf(sounds->BoosterpickupSound), n);
        EXPECT_EQ(pickUpSource->oneShotCount(), n);
        EXPECT_NEAR(gm->boosterIncrement, want.increment, 1e-3f) << n;
        EXPECT_EQ(gm->boosterNum, want.level) << n;
        // The gauge shows the new charge.
        EXPECT_NEAR(gauge->fillAmount(), want.increment / 100.f, 1e-5f) << n;
    }
    EXPECT_TRUE(contacts->boosterParticle->activeSelf());
}

TEST_F(ContactsScene, NitroPickupCountsOnlyBelowNinetyNineWithNoNitroRunning) {
    const struct {
        const char* name;
        bool nitro;
        float increment, level;
        float wantIncrement, wantLevel;
    } cases[] = {
        {"just below the cap", false, 98.9f, 1.f, 132.23f, 2.f},
        {"a level above three stays", false, 10.f, 3.f, 43.33f, 3.f},
        {"at the cap", false, 99.f, 1.f, 99.f, 1.f},
        {"during nitro", true, 0.f, 1.f, 0.f, 1.f},
    };
    for (const auto& c : cases) {
        gm->isBoosterActive = c.nitro;
        gm->boosterIncrement = c.increment;
        gm->boosterNum = c.level;
        // A marker value that no counted case produces, so any change shows that the gauge was
        // redrawn. It also confirms that a refused pickup leaves the gauge alone.
        gauge->setFillAmount(0.5f);
        const int soundsBefore = oneShotsOf(sounds->BoosterpickupSound);
        // Switched off again because the case before left it on, which would hide a pickup that
        // fails to show it.
        contacts->boosterParticle->setActive(false);
        GameObject& booster = pickup("Booster");
        drive(booster);
        EXPECT_FALSE(booster.activeSelf()) << c.name;
        EXPECT_TRUE(contacts->boosterParticle->activeSelf()) << c.name;
        EXPECT_EQ(oneShotsOf(sounds->BoosterpickupSound), soundsBefore + 1) << c.name;
        EXPECT_NEAR(gm->boosterIncrement, c.wantIncrement, 1e-3f) << c.name;
        EXPECT_EQ(gm->boosterNum, c.wantLevel) << c.name;
        const bool counted = c.wantIncrement != c.increment;
        EXPECT_EQ(gauge->fillAmount() != 0.5f, counted) << c.name;
    }
}

// --- Nitro body ---

TEST_F(ContactsScene, NitroBodyIsChosenOncePerActivationAndNotWithTheDashboardCamera) {
    gm->cameraCounter = 0;  // dashboard camera shown
    gm->isBoosterActive = true;
    PickUpsCollision::istexture = true;
    frames(3, kStep);
    EXPECT_TRUE(simplebody->activeSelf());
    EXPECT_EQ(nosOn(), 0);
    EXPECT_TRUE(PickUpsCollision::istexture);  // still to be chosen

    gm->cameraCounter = 1;  // back to the chase camera during the same nitro
    frames(1, kStep);
    EXPECT_FALSE(simplebody->activeSelf());
    ASSERT_EQ(nosOn(), 1);
    EXPECT_FALSE(PickUpsCollision::istexture);
    // The assertion that one nitro body is on guarantees that this search finds something, so the
    // iterator may be dereferenced afterwards.
    const auto chosen = std::find_if(nosbody.begin(), nosbody.end(), [](GameObject* b) { return b->activeSelf(); });
    frames(20, kStep);
    EXPECT_EQ(nosOn(), 1);
    EXPECT_TRUE((*chosen)->activeSelf());

    gm->isBoosterActive = false;
    frames(1, kStep);
    EXPECT_TRUE(simplebody->activeSelf());
    EXPECT_EQ(nosOn(), 0);
}

TEST_F(ContactsScene, PlainBodyReturnsWithoutNitroOnlyUnderChaseOrZoomCamera) {
    const struct {
        int counter;
        bool restored;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        gm->cameraCounter = c.counter;
        // Each case puts the nitro body back on by hand. Without that, a restore in one case would
        // make the next look restored as well.
        simplebody->setActive(false);
        nosbody[2]->setActive(true);
        frames(1, kStep);
        EXPECT_EQ(simplebody->activeSelf(), c.restored) << c.counter;
        EXPECT_EQ(nosbody[2]->activeSelf(), !c.restored) << c.counter;
    }
}

TEST_F(ContactsScene, EveryNitroBodyCanBeChosen) {
    gm->cameraCounter = 2;
    std::set<int> seen;
    // Forty rounds make a missed body very unlikely: with an even choice among three the chance is
    // about 3 * (2/3)^40, under one in a million. The fixed seed then makes the outcome
    // repeatable.
    for (int i = 0; i < 40; ++i) {
        gm->isBoosterActive = true;
        PickUpsCollision::istexture = true;
        frames(1, kStep);
        for (int k = 0; k < 3; ++k)
            if (nosbody[k]->activeSelf()) seen.insert(k);
        // Ending the nitro and stepping once switches the chosen body off, so the next round sees
        // only its own choice.
        gm->isBoosterActive = false;
        frames(1, kStep);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

// --- Side scrape ---

class SideScrape : public ContactsScene {
public:
    SideScrape() {
        // The model gets a box of its own, the same size as the body's, because sparks depend on
        // which object touched the rail.
        model->addComponent<BoxCollider>(glm::vec3(2.f, 1.f, 4.f));
        GameObject& railObj = object("Rail");
        railObj.transform().setPosition({3.f, 0.f, 0.f});
        railObj.addComponent<BoxCollider>(glm::vec3(1.f, 2.f, 20.f));
        log = &railObj.addComponent<ModelContactLog>();
        rail = &railObj.addComponent<sidewayCollision>();
        rail->player = carRoot;
        rail->hitParticle = {[](Scene& s, Transform* parent) -> GameObject& {
            GameObject& o = s.createObject("Spark", parent);
            // The quarter turn gives the later rotation check something to prove: the spark is
            // expected to have no rotation, so the scrape must set it and not keep what it was
            // made with.
            o.transform().setLocalEulerAngles({0.f, 90.f, 0.f});
            o.addComponent<Particles>().loop = false;
            o.setActive(false);
            return o;
        }};
        frames(2, kStep);
    }
    // The body slides sideways (as steering does) until the car model overlaps the rail.
    void scrape() {
        // The rail's near face is at x = 3 - 0.5 = 2.5 and the model's side at x = 1, which leaves
        // a gap of 1.5. A shift of 1.8 puts the side at 2.8, an overlap of 0.3.
        body->transform().setLocalPosition({1.8f, 0.f, 0.f});
        frames(1, kStep);
    }
    // The search includes inactive objects, so this counts the sparks that exist, not the ones
    // that are lit.
    int sparks() { return static_cast<int>(engine().findAllByName("Spark", true).size()); }

    sidewayCollision* rail = nullptr;
    ModelContactLog* log = nullptr;
};

// The two effects end at different times: the spark goes out between 0.3 and 0.4 seconds, while
// isSideWayHit stays up until some time before 0.54. A spark that is out is detached but kept,
// ready for the next scrape.
TEST_F(SideScrape, SparksAtTheFirstContactUnderThePlayerForAThirdOfASecond) {
    scrape();
    // The car's body box touches the rail too, but only the "Player" model makes sparks.
    ASSERT_EQ(sparks(), 1);
    ASSERT_TRUE(rail->obj);
    GameObject& spark = *rail->obj;
    EXPECT_TRUE(spark.activeSelf());
    EXPECT_EQ(spark.transform().parent(), &carRoot->transform());
    const glm::vec3 p = spark.transform().position();
    EXPECT_NEAR(p.x, log->point.x, 1e-4f);
    EXPECT_NEAR(p.y, log->point.y, 1e-4f);
    EXPECT_NEAR(p.z, log->point.z, 1e-4f);
    // The absolute value accepts both signs of the identity quaternion, as they stand for the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(spark.transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-6f);
    EXPECT_TRUE(gm->isSideWayHit);

    seconds(0.3, kStep);
    EXPECT_TRUE(rail->obj);
    EXPECT_TRUE(gm->isSideWayHit);
    EXPECT_TRUE(spark.activeSelf());
    seconds(0.1, kStep);  // 0.4 s
    EXPECT_FALSE(spark.activeSelf());
    EXPECT_EQ(spark.transform().parent(), nullptr) << "out, it no longer rides along";
    EXPECT_TRUE(gm->isSideWayHit);
    seconds(0.14, kStep);  // 0.54 s: HitFunc has run
    EXPECT_FALSE(gm->isSideWayHit);

    // The next scrape lights the spark that went out instead of making another.
    body->transform().setLocalPosition({0.f, 0.f, 0.f});
    // The car has to be clear of the rail for a moment, since a new enter event comes only after
    // the old contact has ended.
    frames(2, kStep);
    scrape();
    EXPECT_EQ(sparks(), 1);
    EXPECT_EQ(rail->obj.get(), &spark);
    EXPECT_TRUE(spark.activeSelf());
    // Lit again from the start, as a new one would be.
    const Particles& fx = *spark.getComponent<Particles>();
    EXPECT_TRUE(fx.isPlaying());
    // Only the frame in which the contact happened has passed, so a burst that went on from its
    // old time would show more than two steps.
    EXPECT_LT(fx.elapsed(), 2.f * kStep);
    EXPECT_TRUE(gm->isSideWayHit);
}

TEST_F(SideScrape, SparksOverlappingInTimeAreTwoAndGoOutOldestFirst) {
    Collision hit;
    hit.gameObject = model;
    hit.collider = model->getComponent<BoxCollider>();
    // The span in the collision does not own its data, so the contact point is a named local that
    // outlives every call using it.
    const ContactPoint point{{2.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, -0.1f};
    hit.contacts = std::span<const ContactPoint>(&point, 1);
    // Calling the handler directly sets the moments of contact exactly. The first spark lights at
    // 0 and the second at 0.2; at about 0.35 seconds each, they go out near 0.35 and 0.55, which
    // the checks at 0.4 and 0.6 tell apart.
    rail->onCollisionEnter(hit);
    GameObject* first = rail->obj.get();
    seconds(0.2, kStep);
    rail->onCollisionEnter(hit);
    GameObject* second = rail->obj.get();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(sparks(), 2);
    seconds(0.2, kStep);  // 0.4 s: the first is out, the second still lit
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    seconds(0.2, kStep);
    EXPECT_FALSE(second->activeSelf());
    // Both out: the next scrape, of another object, lights the one that has been out longest.
    auto& otherRail = object("Rail2").addComponent<sidewayCollision>();
    otherRail.player = carRoot;
    otherRail.hitParticle = rail->hitParticle;
    otherRail.onCollisionEnter(hit);
    EXPECT_EQ(otherRail.obj.get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(sparks(), 2);
}

// Sparks made ahead of the run are the ones lit; at the cap a scrape takes the spark lit longest
// ago and starts its burst again rather than making another.
TEST_F(SideScrape, StockedSparksAreLitFirstAndAtTheCapTheOldestIsLitAgain) {
    // A rider of twice the size: a spark on it is as large as one made on it.
    GameObject& rider = object("Rider");
    rider.transform().setLocalScale(glm::vec3(2.f));
    rail->player = &rider;
    sidewayCollision::stockSparks(engine().activeScene(), rail->hitParticle.at(0), rider);
    // Filling up again must add nothing, so the number of sparks afterwards is the cap and not
    // twice the cap.
    sidewayCollision::stockSparks(engine().activeScene(), rail->hitParticle.at(0), rider);  // tops up only
    const int cap = static_cast<int>(sidewayCollision::kSparkCap);
    ASSERT_EQ(sparks(), cap);
    for (GameObject* s : engine().findAllByName("Spark", true)) EXPECT_FALSE(s->activeSelf());

    Collision hit;
    hit.gameObject = model;
    hit.collider = model->getComponent<BoxCollider>();
    const ContactPoint point{{2.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, -0.1f};
    hit.contacts = std::span<const ContactPoint>(&point, 1);
    std::vector<GameObject*> lit;
    // One frame between scrapes gives each spark a different age, so there is a clear oldest one
    // when the cap is reached.
    for (int i = 0; i < cap; ++i) {
        rail->onCollisionEnter(hit);
        lit.push_back(rail->obj.get());
        frames(1, kStep);
    }
    EXPECT_EQ(sparks(), cap) << "the stock was lit, none made";
    // A set drops duplicates, so equal sizes mean that each scrape took a different spark.
    EXPECT_EQ(std::set<GameObject*>(lit.begin(), lit.end()).size(), lit.size());
    for (GameObject* s : lit) {
        EXPECT_TRUE(s->activeSelf());
        EXPECT_EQ(s->transform().parent(), &rider.transform());
        EXPECT_NEAR(s->transform().lossyScale().x, 2.f, 1e-5f);
    }

    // One scrape beyond the cap, with every spark still lit. The first one is taken, and as no
    // frame runs before the checks, its elapsed time must be less than one step.
    rail->onCollisionEnter(hit);
    EXPECT_EQ(sparks(), cap);
    EXPECT_EQ(rail->obj.get(), lit.front());
    EXPECT_TRUE(lit.front()->activeSelf());
    EXPECT_LT(lit.front()->getComponent<Particles>()->elapsed(), kStep) << "its burst starts again";
    // It now goes out last, after the rest have had their time.
    seconds(0.35 - cap * kStep + 0.03, kStep);
    EXPECT_FALSE(lit[1]->activeSelf());
    EXPECT_TRUE(lit.front()->activeSelf());
    seconds(0.2, kStep);
    EXPECT_FALSE(lit.front()->activeSelf());
    // Out and lit again, it keeps the size it has on the rider.
    rail->onCollisionEnter(hit);
    EXPECT_EQ(rail->obj->transform().parent(), &rider.transform());
    EXPECT_NEAR(rail->obj->transform().lossyScale().x, 2.f, 1e-5f);
}

TEST_F(SideScrape, NoSparksDuringACrashOrForOtherObjects) {
    GameObject& other = object("TrafficSide");
    other.setTag("body");
    const ContactPoint point{{2.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, -0.1f};
    const struct {
        const char* name;
        bool animRun, hitWithAI, withPoint;
        GameObject* with;
        bool sparks;
    } cases[] = {
        {"plain scrape", false, false, true, model, true},
        {"hit animation running", true, false, true, model, false},
        {"hit slowdown running", false, true, true, model, false},
        {"not the car model", false, false, true, &other, false},
        {"no contact point", false, false, false, model, false},
    };
    for (const auto& c : cases) {
        gm->isAIAnimRun = c.animRun;
        MyPlayer::Instance->isHitWithAI = c.hitWithAI;
        gm->isSideWayHit = false;
        // The handle would otherwise still point to the spark of the case before, and a refused
        // scrape would look like a successful one.
        rail->obj.reset();
        Collision hit;
        hit.gameObject = c.with;
        hit.collider = c.with->getComponent<BoxCollider>();
        if (c.withPoint) hit.contacts = std::span<const ContactPoint>(&point, 1);
        rail->onCollisionEnter(hit);
        EXPECT_EQ(static_cast<bool>(rail->obj), c.sparks) << c.name;
        EXPECT_EQ(gm->isSideWayHit, c.sparks) << c.name;
        seconds(0.6, kStep);  // sparks and flag gone before the next case
    }
}

}  // namespace
}  // namespace rb::game::test
