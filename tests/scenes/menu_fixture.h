#pragma once
// The real boot and menu scenes on the real data: the menu as a player meets it. Buttons are
// pressed by name (a path "Parent/Name" where a name repeats), the way a scene event calls them.
#include <functional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/menus/main_menu_script.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes::test {

class MenuFixture : public rb::test::GameFixture {
protected:
    MenuFixture() {
        enablePhysics(configureLayers);
        data_ = game::GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        Input::reset();
        // As the app does: the frame's input is written after its edges are cleared.
        engine().addHook(FramePhase::PlatformEvents, [this] {
            Input::beginFrame();
            if (input_) std::exchange(input_, nullptr)();
        });
    }
    ~MenuFixture() override { Input::reset(); }
    // A key press and release over two frames, as the device's Back key gives it.
    void pressKey(Key k) {
        input_ = [k] { Input::setKey(k, true); };
        frames(1);
        input_ = [k] { Input::setKey(k, false); };
        frames(1);
    }
    // A gamepad button's press and release over two frames.
    void pressPad(PadButton b) {
        input_ = [b] { Input::setPadButton(b, true); };
        frames(1);
        input_ = [b] { Input::setPadButton(b, false); };
        frames(1);
    }
    // Boots, then opens the menu as the boot scene's bar would.
    void openMenu() {
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);
        frames(1);
        engine().loadSceneAsync(game::kMenuScene);
        frames(2);
        ASSERT_EQ(engine().activeScene().name(), game::kMenuScene);
        ASSERT_TRUE(game::MainMenuScript::instance);
    }
    game::MainMenuScript& menu() { return *game::MainMenuScript::instance; }

    // The shown object at `path` ("Name", or "Parent/Name" with as many parents as needed).
    GameObject* find(std::string_view path) {
        std::vector<std::string_view> parts;
        for (std::string_view rest = path;;) {
            const auto slash = rest.find('/');
            parts.push_back(rest.substr(0, slash));
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        for (GameObject* o : engine().findAllByName(parts.back(), false)) {
            if (!o->activeInHierarchy()) continue;
            const Transform* t = &o->transform();
            bool match = true;
            for (auto it = parts.rbegin(); it != parts.rend() && match; ++it) {
                match = t && t->gameObject().name() == *it;
                if (t) t = t->parent();
            }
            if (match) return o;
        }
        return nullptr;
    }
    // Clicks the shown, interactable button at `path`, then lets a frame pass.
    void click(std::string_view path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << "no shown button " << path;
        Button* b = o->getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->interactable) << path;
        b->onClick.invoke();
        frames(1);
    }
    bool shown(const Handle<GameObject>& o) const { return o && o->activeInHierarchy(); }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : log_->lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    game::GameData data_;

private:
    std::function<void()> input_;
};

}  // namespace rb::scenes::test
