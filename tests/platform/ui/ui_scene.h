#pragma once
// A headless UI scene for the tests: a 1920x1080 screen (one pixel per canvas unit), a canvas,
// an event system, and frames whose input is written after Input::beginFrame() as the app's
// platform-events step does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace rb::test {

// Held while pressed, let go on up: what the driving controls do.
class HoldProbe : public PointerHandler {
public:
    bool held = false;
    int downs = 0, ups = 0, clicks = 0;
    void onPointerDown(const PointerEvent&) override {
        held = true;
        ++downs;
    }
    void onPointerUp(const PointerEvent&) override {
        held = false;
        ++ups;
    }
    void onPointerClick(const PointerEvent&) override { ++clicks; }
};

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        canvasObj = &engine.createObject("Canvas");
        canvas = &canvasObj->addComponent<Canvas>();
        canvasObj->setTag("UICanvas");
    }
    void SetUp() override { events = &engine.createObject("EventSystem").addComponent<EventSystem>(); }

    // A box anchored at the canvas centre (or the parent's), `pos` being its centre's offset.
    GameObject& box(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, &(parent ? parent : canvasObj)->transform());
        o.addComponent<RectTransform>().place(glm::vec2(0.5f), size, pos);
        o.addComponent<Image>();
        return o;
    }
    Button& button(const std::string& name, glm::vec2 pos, glm::vec2 size, int& clicks,
                   GameObject* parent = nullptr) {
        Button& b = box(name, pos, size, parent).addComponent<Button>();
        b.onClick.add([&clicks] { ++clicks; });
        return b;
    }

    void frame(const std::function<void()>& input = {}) {
        Input::beginFrame();
        if (input) input();
        engine.runFrame(1 / 60.f);
    }
    void press(glm::vec2 p) { frame([p] { Input::touchDown(0, p); }); }
    void drag(glm::vec2 p) { frame([p] { Input::touchMove(0, p); }); }
    void release(glm::vec2 p) { frame([p] { Input::touchUp(0, p); }); }
    void tap(glm::vec2 p) {
        press(p);
        release(p);
    }

    // Canvas centre plus an offset, in pixels (the screen is 1920x1080 at scale 1).
    static glm::vec2 at(float dx, float dy) { return {960.f + dx, 540.f + dy}; }

    Platform platform;  // a 1920x1080 screen: one pixel per canvas unit
    Engine& engine = platform.engine();
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace rb::test
