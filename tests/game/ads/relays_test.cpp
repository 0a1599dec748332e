// Analytics events by name and the scene relay that raises event lists on its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/analytics_manager.h"
#include "game/ads/on_event.h"
#include "game/game_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/analytics.h"

namespace rb::game {
namespace {

using KorrinGameSet::OnEvent;
using KorrinPkg::AnalyticsManager;

// Tests that analytics events reach the service under the right names, and that a relay component
// raises the list belonging to each hook. The relay tests fill the lists with calls bound to an
// AnalyticsManager, then trigger the hooks by switching objects on and off or by moving colliders
// through a trigger. The in-memory service keeps the events in sending order, so that one list
// shows both which calls ran and in what order.
class RelaysTest : public rb::test::GameFixture {
protected:
    const std::vector<std::string>& sent() {
        // The cast is to a reference, so it throws std::bad_cast if the current service is not the
        // in-memory one.
        return dynamic_cast<MemoryAnalytics&>(AnalyticsService::current()).events;
    }
    AnalyticsManager& analytics() {
        return engine().createObject("AnalyticsManager").addComponent<AnalyticsManager>();
    }
};

TEST_F(RelaysTest, EventsGoOutByNameAndGameplayEventsCarryTheLevelPrefix) {
    AnalyticsManager& older = analytics();
    AnalyticsManager& am = analytics();
    EXPECT_EQ(AnalyticsManager::Instance.get(), &am);  // the most recent one, no duplicate check
    am.GameplayEvent("X");
    am.SimpleEvent("");
    // A manager that is no longer Instance still sends its own events.
    older.SimpleEvent("menu_open");
    EXPECT_EQ(sent(), (std::vector<std::string>{"1-X", "", "menu_open"}));
}

TEST_F(RelaysTest, EachHookRaisesItsOwnListInOrder) {
    AnalyticsManager& am = analytics();
    GameObject& o = engine().createObject("Relay");
    // Switched off before the relay is added, so that the first enable finds its lists already
    // filled.
    o.setActive(false);
    auto& relay = o.addComponent<OnEvent>();
    relay.events.onEnable.add(sceneCall(am, &AnalyticsManager::GameplayEvent, std::string("run_start")));
    relay.events.onEnable.add(sceneCall(am, &AnalyticsManager::SimpleEvent, std::string("second")));
    relay.events.onDisable.add(sceneCall(am, &AnalyticsManager::GameplayEvent, std::string("run_end")));
    o.setActive(true);
    o.setActive(false);
    EXPECT_EQ(sent(), (std::vector<std::string>{"1-run_start", "second", "1-run_end"}));

    // A call whose target is gone is a logged missing reference; the rest of the list runs.
    GameObject& gone = engine().createObject("Gone");
    auto& target = gone.addComponent<AnalyticsManager>();
    relay.events.onEnable.removeAll();
    relay.events.onEnable.add(sceneCall(target, &AnalyticsManager::SimpleEvent, std::string("lost")));
    relay.events.onEnable.add(sceneCall(am, &AnalyticsManager::SimpleEvent, std::string("kept")));
    rb::destroy(gone);
    // The frame between destroy and the next enable lets the target be gone when the list reaches
    // its call.
    frames(1);
    o.setActive(true);
    EXPECT_EQ(sent().back(), "kept");
    EXPECT_TRUE(log_->containsSubstring("destroyed"));
}

TEST_F(RelaysTest, EveryColliderEnteringOrLeavingTheTriggerRaisesItsList) {
    enablePhysics();
    AnalyticsManager& am = analytics();
    GameObject& zone = engine().createObject("TriggerVolume");
    zone.addComponent<BoxCollider>(glm::vec3(4.f)).setIsTrigger(true);
    auto& relay = zone.addComponent<OnEvent>();
    relay.events.onTriggerEnter.add(sceneCall(am, &AnalyticsManager::SimpleEvent, std::string("enter")));
    relay.events.onTriggerExit.add(sceneCall(am, &AnalyticsManager::SimpleEvent, std::string("exit")));
    OnEvent& quiet = engine().createObject("Quiet").addComponent<OnEvent>();  // empty lists

    std::vector<Rigidbody*> cars;
    for (float x : {10.f, 20.f}) {
        GameObject& car = engine().createObject("Car");
        car.transform().setPosition({x, 0.f, 0.f});
        car.addComponent<BoxCollider>(glm::vec3(1.f));
        auto& body = car.addComponent<Rigidbody>();
        body.setIsKinematic(true);
        cars.push_back(&body);
    }
    frames(2);
    for (Rigidbody* car : cars) {
        // The second car enters while the first is still inside, and "enter" is expected again:
        // the list is raised per collider, not once for an occupied zone. Likewise "exit" comes
        // when the first car leaves, though the second remains.
        car->movePosition({0.f, 0.f, 0.f});
        frames(3);
    }
    EXPECT_EQ(sent(), (std::vector<std::string>{"enter", "enter"}));
    cars[0]->movePosition({30.f, 0.f, 0.f});
    frames(3);
    EXPECT_EQ(sent().back(), "exit");
    quiet.gameObject().setActive(false);
    quiet.gameObject().setActive(true);
    // Two enters and one exit make 3. Toggling the relay with empty lists must add nothing.
    EXPECT_EQ(sent().size(), 3u);
}

}  // namespace
}  // namespace rb::game
