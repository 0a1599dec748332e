// Slider values: clamping, whole numbers, when listeners hear a change, the drawn parts, and
// setting the value with the pointer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/slider.h"
#include "platform/ui/ui_scene.h"

namespace rb::test {
namespace {

using ::testing::ElementsAreArray;

// Drives one slider, 400 units wide, through direct calls, touches and d-pad presses, and checks
// both its value and what its listeners were told. SetUp attaches a listener that appends each
// notified value to heard, so a test can compare the slider's state with the sequence of
// notifications. A test that counts notifications has to empty heard after its own setup. The
// pointer and pad tests run whole frames of UiScene, because input is written first and acted on
// when the engine runs.
class SliderTest : public UiScene {
protected:
    void SetUp() override {
        // The base SetUp creates the event system that the pointer and pad tests depend on.
        UiScene::SetUp();
        slider = &box("Music", {0, 0}, {400, 40}).addComponent<Slider>();  // screen x 760..1160
        slider->onValueChanged.add([this](float v) { heard.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, ListenersHearOnlyRealChangesOfTheClampedValue) {
    struct Step {
        const char* what;
        std::function<void(Slider&)> op;
        float value;
        std::vector<float> heard;
    };
    // The steps share one slider and run in order, each starting from the value, range and
    // rounding the previous one left, so reordering them changes the expected results.
    const Step steps[] = {
        {"a change", [](Slider& s) { s.setValue(0.65f); }, 0.65f, {0.65f}},
        {"the same value again", [](Slider& s) { s.setValue(0.65f); }, 0.65f, {}},
        {"above the range clamps", [](Slider& s) { s.setValue(3.f); }, 1.f, {1.f}},
        {"above again: still 1, nothing heard", [](Slider& s) { s.setValue(7.f); }, 1.f, {}},
        {"below the range clamps", [](Slider& s) { s.setValue(-1.f); }, 0.f, {0.f}},
        {"without notify", [](Slider& s) { s.setValueWithoutNotify(0.4f); }, 0.4f, {}},
        {"a new range re-clamps and notifies",
         [](Slider& s) {
             // A maximum of 10 leaves 0.4 in range and is silent; the minimum of 2 then pushes the
             // value up to 2, which is the single notification.
             s.setMaxValue(10.f);
             s.setMinValue(2.f);
         },
         2.f, {2.f}},
        {"whole numbers round", [](Slider& s) {
             // The value is 2 here, already whole, so switching rounding on notifies nobody; 4.6
             // then rounds to 5.
             s.setWholeNumbers(true);
             s.setValue(4.6f);
         },
         5.f, {5.f}},
        {"a value rounding to the current one is no change", [](Slider& s) { s.setValue(5.3f); }, 5.f, {}},
        {"a reversed range clamps between its ends",
         [](Slider& s) {
             s.setWholeNumbers(false);
             // The value is 5, so the range 2 to 0 clamps it to 2, heard once. Moving the other
             // end to 10 keeps 2 in range, then 12 clamps to 10 and -1 to 0.
             s.setMaxValue(0.f);  // 2 down to 0
             s.setMinValue(10.f);  // 10 down to 0
             s.setValue(12.f);
             s.setValue(-1.f);
         },
         0.f, {2.f, 10.f, 0.f}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        heard.clear();
        s.op(*slider);
        EXPECT_FLOAT_EQ(slider->value(), s.value);
        EXPECT_THAT(heard, ElementsAreArray(s.heard));
    }
}

TEST_F(SliderTest, TheFillAndHandleFollowTheValue) {
    GameObject& fill = engine.createObject("Fill", &slider->transform());
    GameObject& handle = engine.createObject("Handle", &slider->transform());
    slider->fillRect = &fill.addComponent<RectTransform>();
    slider->handleRect = &handle.addComponent<RectTransform>();
    slider->setValue(0.25f);
    EXPECT_EQ(slider->fillRect->anchorMax, glm::vec2(0.25f, 1.f));
    EXPECT_EQ(slider->handleRect->anchorMin.x, 0.25f);
    EXPECT_NEAR(slider->fillRect->screenRect()->width, 100.f, 1e-3f);

    slider->direction = Slider::Direction::RightToLeft;
    slider->setValueWithoutNotify(0.75f);  // the drawn parts follow silent changes too
    // Reversed, the fill grows from the right edge: a value of 0.75 covers 1 - 0.75 = 0.25 up to
    // 1.
    EXPECT_EQ(slider->fillRect->anchorMin, glm::vec2(0.25f, 0.f));
    EXPECT_EQ(slider->fillRect->anchorMax, glm::vec2(1.f));
}

TEST_F(SliderTest, ThePointerSetsTheValueAlongTheSlider) {
    // The box starts at x 760, so 960 - 100 = 860 gives 100 / 400 = 0.25, and the drag to 1020
    // gives 260 / 400 = 0.65.
    press(at(-100, 0));  // a quarter of the way
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    drag(at(60, 5));
    EXPECT_NEAR(slider->value(), 0.65f, 1e-5f);
    drag(at(900, 0));  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    release(at(900, 0));
    // One for the press and one for each drag; the release at the same spot adds none.
    ASSERT_EQ(heard.size(), 3u);

    slider->interactable = false;
    // This is the slider's left end, so an accepted tap would have set 0.
    tap(at(-200, 0));
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SliderTest, TheDpadMovesASelectedSlidersValueAlongItAndTheSelectionAcrossIt) {
    int clicks = 0;
    GameObject& save = button("Save", {0, -200}, {200, 80}, clicks).gameObject();
    slider->setValue(0.5f);
    heard.clear();
    auto pad = [&](PadButton b) {
        // Down and up take separate frames, so each call is a fresh press and not a held button.
        frame([b] { Input::setPadButton(b, true); });
        frame([b] { Input::setPadButton(b, false); });
    };
    pad(PadButton::DpadDown);  // the first press selects the slider, in the middle
    ASSERT_EQ(events->padSelection(), &slider->gameObject());
    pad(PadButton::DpadRight);
    pad(PadButton::DpadRight);
    pad(PadButton::DpadLeft);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    EXPECT_EQ(heard.size(), 3u);  // as a drag would be heard
    // Each press moves a tenth: four reach 1 from 0.6 and the last two have nowhere to go.
    for (int i = 0; i < 6; ++i) pad(PadButton::DpadRight);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);  // it stops at the end, and so does the selection
    EXPECT_EQ(events->padSelection(), &slider->gameObject());
    // A slider the other way round goes up with Left.
    slider->direction = Slider::Direction::RightToLeft;
    pad(PadButton::DpadLeft);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    pad(PadButton::DpadRight);
    EXPECT_NEAR(slider->value(), 0.9f, 1e-6f);
    pad(PadButton::DpadDown);
    EXPECT_EQ(events->padSelection(), &save);
    EXPECT_NEAR(slider->value(), 0.9f, 1e-6f);
}

// A press "on" a slider the pad or the keyboard selected would land in its middle and set it to
// half: A or Return there keep the value, which only the directions move.
TEST_F(SliderTest, AOrReturnOnASelectedSliderLeavesItsValue) {
    const std::function<void(bool)> presses[] = {
        [](bool d) { Input::setPadButton(PadButton::A, d); },
        [](bool d) { Input::setKey(Key::Return, d); },
    };
    for (const auto& press : presses) {
        slider->setValue(0.9f);
        events->setSelected(nullptr);
        frame([] { Input::setKey(Key::Down, true); });  // selects the slider, in the middle
        frame([] { Input::setKey(Key::Down, false); });
        ASSERT_EQ(events->padSelection(), &slider->gameObject());
        heard.clear();
        for (int i = 0; i < 2; ++i) {
            frame([&] { press(true); });
            frame([&] { press(false); });
        }
        EXPECT_FLOAT_EQ(slider->value(), 0.9f);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(events->padSelection(), &slider->gameObject());
    }
}

}  // namespace
}  // namespace rb::test
