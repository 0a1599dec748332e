// Listener lists, the input field's end of edit, and the shine's clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/listeners.h"
#include "platform/ui/shine.h"
#include "platform/ui/ui_scene.h"

namespace rb::test {
namespace {

using ::testing::ElementsAre;

// Checks how three UI pieces behave when their state changes midway: a listener list edited while
// it is notifying, a text field losing focus, and a shine switched off and on. The list is called
// directly with no scene, the field is driven by taps through UiScene frames, and the shine runs
// in an engine of its own with fixed frame times. Expected values therefore follow from the order
// of calls and the frame lengths.
TEST(ListenersTest, ChangesDuringANotificationAndFailingListeners) {
    Listeners<int> list;
    std::vector<std::string> heard;
    // The first listener captures this by reference, so it sees the id assigned further down,
    // before invoke runs.
    Listeners<int>::Id second = 0;
    list.add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        list.remove(second);                                       // not reached this time
        list.add([&](int w) { heard.push_back("late " + std::to_string(w)); });  // next time
    });
    second = list.add([&](int) { heard.push_back("second"); });
    // The exception is logged and does not escape invoke, so the listener after it still runs.
    list.add([](int) { throw std::runtime_error("listener broke"); });
    list.add([&](int v) { heard.push_back("last " + std::to_string(v)); });

    ScopedLogCapture log;
    list.invoke(1);
    EXPECT_THAT(heard, ElementsAre("first 1", "last 1"));
    EXPECT_TRUE(log->contains("listener broke"));
    EXPECT_EQ(list.count(), 4u);  // first, thrower, last, late

    heard.clear();
    list.removeAll();
    list.invoke(2);
    EXPECT_TRUE(heard.empty());
    // An id that is already gone is reported as false, not as an error.
    EXPECT_FALSE(list.remove(second));
}

using InputFieldTest = UiScene;

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditWithTheText) {
    GameObject& field = box("nameBefore", {0, 0}, {400, 60});
    auto& input = field.addComponent<InputField>();
    GameObject& label = engine.createObject("Text", &field.transform());
    input.textComponent = &label.addComponent<Text>();
    // Keeps the label over the field from being a pointer target itself.
    label.getComponent<Text>()->raycastTarget = false;
    std::vector<std::string> ended;
    input.onEndEdit.add([&](const std::string& t) { ended.push_back(t); });

    tap(at(0, 0));
    EXPECT_TRUE(input.isFocused());
    input.text = "Racer";
    frame();
    EXPECT_EQ(input.textComponent->text, "Racer");
    EXPECT_TRUE(ended.empty());
    tap(at(0, 400));  // anywhere else
    EXPECT_FALSE(input.isFocused());
    EXPECT_THAT(ended, ElementsAre("Racer"));
    // The field has no focus now, so a second press outside must not report the same edit again.
    tap(at(0, 400));
    EXPECT_EQ(ended.size(), 1u);
}

TEST(ShineTest, SweepsOnRealTimeWhileEnabled) {
    Engine engine;
    auto& shine = engine.createObject("lvlimage").addComponent<Shine>();
    shine.speed = 2.f;
    Time::setTimeScale(0.f);  // a paused game still shines
    for (int i = 0; i < 6; ++i) engine.runFrame(0.05f);  // 0.3 s: 0.6 of a sweep
    EXPECT_NEAR(shine.phase(), 0.6f, 1e-4f);
    // Fifteen frames make 0.75 s, which at speed 2 is 1.5 sweeps, leaving a phase of 0.5.
    for (int i = 0; i < 9; ++i) engine.runFrame(0.05f);
    EXPECT_NEAR(shine.phase(), 0.5f, 1e-4f);  // wrapped after the first sweep
    shine.setEnabled(false);
    EXPECT_FALSE(shine.shining());
    engine.runFrame(0.05f);
    EXPECT_NEAR(shine.phase(), 0.5f, 1e-4f);
    // Disabling held the phase at 0.5; enabling again starts a new sweep from 0.
    shine.setEnabled(true);
    EXPECT_TRUE(shine.shining());
    EXPECT_FLOAT_EQ(shine.phase(), 0.f);
    // The time scale is set through a static call, not on this test's engine, so it is put back
    // for whatever runs next.
    Time::setTimeScale(1.f);
}

}  // namespace
}  // namespace rb::test
