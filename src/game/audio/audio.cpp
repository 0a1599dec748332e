#include "game/audio/audio.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"

namespace rb::game::KorrinPkg {
namespace {

// The primary touch (a mouse acts as one) went down this frame, or a pad's A or the Return key,
// which press the selected element as a touch would.
bool primaryPressedThisFrame() {
    return (Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began) ||
           Input::getPadButtonDown(PadButton::A) || Input::getKeyDown(Key::Return);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Audio::Audio() { bind("SetMusic", &Audio::SetMusic); }

void Audio::awake() {
    if (Instance && !isRegistered()) {
        // Only the component goes: the scene's object may carry other things.
        rb::destroy(*this);
        return;
    }
    Instance = this;
    rb::dontDestroyOnLoad(gameObject());
}

void Audio::start() {
    if (!isRegistered()) return;
    Prefs::current().setFloat("SetSound", 0.5f);
    Prefs::current().setFloat("SetMusic", 0.5f);
}

void Audio::update() {
    if (!isRegistered() || !primaryPressedThisFrame()) return;
    GameObject* selected = EventSystem::currentSelected();
    if (!selected) return;
    // Touches on the driving controls and on anything outside the main canvas make no click.
    const Transform* parent = selected->transform().parent();
    if (parent && parent->gameObject().name() == "Controller Buttons") return;
    if (!selected->transform().root().gameObject().compareTag("UICanvas")) return;
    clip->play();
}

void Audio::SetMusic() {
    // The gameplay scene is loaded as "GamePlay"; the name is compared without regard to case so
    // that it gets the gameplay tune it was meant to have.
    const bool gameplay = equalsIgnoringCase(gameObject().engine().activeScene().name(), "Gameplay");
    music->setClip(gameplay ? gameplayMusic : menuMusic);
    music->play();
}

void Audio::listReferences(ReferenceList& refs) const {
    refs("clip", clip)
        ("music", music)
        ("menuMusic", menuMusic)
        ("gameplayMusic", gameplayMusic);
}

}  // namespace rb::game::KorrinPkg
