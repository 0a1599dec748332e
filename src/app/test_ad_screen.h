#pragma once
// The desktop test network's full-screen ad, drawn over every scene while one is shown: what it
// is, a countdown and a close button that goes back to the network. Windowed runs only; headless
// the network completes its ads by itself.
#include "platform/adnet/test_ad_network.h"
#include "platform/core/object.h"

namespace rb {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace rb

namespace rb::app {

class TestAdScreen {
public:
    TestAdScreen(Engine& engine, TestAdNetwork& network);
    // Before drawing: shows, updates or hides the screen as the network's ad requires.
    void update();

private:
    TestAdNetwork& network_;
    Handle<GameObject> root_;
    Handle<Text> kind_, countdown_;
    Handle<Image> progress_;
};

}  // namespace rb::app
