/*
 * Plays a queue of menu steps as touches of one simulated finger, with at most one touch phase or
 * one step handled per call of step(). Calls such as press() and wait() only queue work. step()
 * drains the finger queue first and looks at the front step when that is empty, so a press or
 * swipe is delivered in full before anything else is decided. Steps added by a running action go
 * ahead of those already waiting. The first failure empties the step queue and ends the walk for
 * good.
 */
#include "app/menu_walk.h"

#include <cmath>

#include "app/button_locator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_layout.h"

namespace rb::app {

void MenuWalk::add(Step s) { (adding_ ? *adding_ : steps_).push_back(std::move(s)); }

// With X waiting, an action that adds A and B leaves A, B, X. The former target is put back
// afterwards, so one decision may run inside another.
void MenuWalk::decide(const Action& a) {
    std::deque<Step> added;
    std::deque<Step>* outer = adding_;
    adding_ = &added;
    a();
    adding_ = outer;
    // The action may have called fail(), which emptied the queue; the steps it added must not
    // refill it.
    if (failure_) return;
    steps_.insert(steps_.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void MenuWalk::press(std::string button) { add({Kind::Press, std::move(button), {}, {}, {}, 0}); }

void MenuWalk::waitUntil(Check check, std::string what, double timeout, Action onTimeout) {
    add({Kind::Until, {}, std::move(check), std::move(onTimeout), std::move(what), timeout});
}

void MenuWalk::wait(double seconds) { add({Kind::Wait, {}, {}, {}, {}, seconds}); }

void MenuWalk::then(Action action) { add({Kind::Then, {}, {}, std::move(action), {}, 0}); }

void MenuWalk::bringIntoView(std::string button) { add({Kind::View, std::move(button), {}, {}, {}, 0}); }

// The first reason wins. Touches already queued stay and step() still plays them, so a swipe under
// way at the time-out gets its release.
void MenuWalk::fail(std::string why) {
    if (failure_) return;
    failure_ = std::move(why);
    Log::error("Autoplay: " + *failure_);
    steps_.clear();
}

// True means the touches are queued, not yet delivered. On false, `why` holds what stood in the
// way this time, and the step is tried again on a later call.
bool MenuWalk::tryPress(const std::string& button, std::string& why) {
    Button* b = findButton(button);
    if (!b) {
        why = "no button \"" + button + "\" is shown";
        return false;
    }
    if (!b->interactable) {
        why = "\"" + button + "\" cannot be pressed";
        return false;
    }
    auto where = locateButton(button);
    if (auto* problem = std::get_if<std::string>(&where)) {
        why = *problem;
        return false;
    }
    const glm::vec2 p = std::get<glm::vec2>(where);
    // The hit test at that point must give this very button, or the touch would land on whatever
    // lies over it.
    EventSystem* events = EventSystem::current();
    if (!events || events->handlerAt(p) != b) {
        why = "\"" + button + "\" is covered";
        return false;
    }
    finger_.push_back({Touch::Phase::Down, p});
    finger_.push_back({Touch::Phase::Up, p});
    Log::info("Autoplay: press " + button);
    return true;
}

// One swipe of most of the list's width towards the button; a long list takes several.
bool MenuWalk::trySwipe(const std::string& button, std::string& why) {
    Button* b = findButton(button);
    std::optional<UiFrame> frame = b ? uiFrameOf(b->gameObject()) : std::nullopt;
    if (!b || !frame) {
        why = "no button \"" + button + "\" is shown";
        return false;
    }
    const GameObject* list = &b->gameObject();
    // The nearest object with a RectMask, from the button itself upwards, counts as the list.
    while (list && !list->getComponent<RectMask>())
        list = list->transform().parent() ? &list->transform().parent()->gameObject() : nullptr;
    std::optional<UiFrame> listFrame = list ? uiFrameOf(*list) : std::nullopt;
    if (!listFrame) {
        why = "\"" + button + "\" is in no scrolling list";
        return false;
    }
    const Rect r = frame->screenRect(), view = listFrame->screenRect();
    const Rect seen = r.intersect(view);
    // Only the width counts: a button 200 wide passes with 120 in view.
    if (seen.width >= 0.6f * r.width) return true;
    const float dir = r.center().x > view.center().x ? -1.f : 1.f;  // drag the list towards the middle
    // In a view 1000 wide centred on 500, with the button to the right, the finger goes from 900
    // to 100 in eight moves of 100.
    const float reach = view.width * 0.4f;
    const glm::vec2 from{view.center().x - dir * reach, view.center().y};
    const glm::vec2 to{view.center().x + dir * reach, view.center().y};
    finger_.push_back({Touch::Phase::Down, from});
    for (int i = 1; i <= 8; ++i) finger_.push_back({Touch::Phase::Move, from + (to - from) * (static_cast<float>(i) / 8.f)});
    finger_.push_back({Touch::Phase::Up, to});
    Log::info("Autoplay: swipe towards " + button);
    // False although a swipe was queued: the step stays in front and measures again once the
    // finger is up and the press gap is over.
    why = "still scrolling to \"" + button + "\"";
    return false;
}

void MenuWalk::step(double now) {
    if (!finger_.empty()) {
        const Touch t = finger_.front();
        finger_.pop_front();
        switch (t.phase) {
            case Touch::Phase::Down: Input::touchDown(kFinger, t.at); break;
            case Touch::Phase::Move: Input::touchMove(kFinger, t.at); break;
            case Touch::Phase::Up:
                Input::touchUp(kFinger, t.at);
                lastPress_ = now;
                break;
        }
        return;
    }
    if (steps_.empty() || failure_) return;
    Step& s = steps_.front();
    // The clock starts when the step is first looked at, not when it was added.
    if (since_ < 0) since_ = now;
    const double waited = now - since_;
    // Destroys the step that `s` refers to, so whatever is still needed must be taken out of it
    // first.
    auto done = [&] {
        steps_.pop_front();
        since_ = -1;
    };
    std::string why;
    switch (s.kind) {
        case Kind::Press:
            if (now - lastPress_ < kPressGap) return;
            if (tryPress(s.button, why)) {
                done();
                return;
            }
            break;
        case Kind::View:
            if (now - lastPress_ < kPressGap) return;
            if (trySwipe(s.button, why)) {
                done();
                return;
            }
            break;
        case Kind::Until:
            // Checked before the clock, so a condition that comes true on the last look still
            // counts.
            if (s.check()) {
                done();
                return;
            }
            if (waited >= s.seconds) {
                Action onTimeout = std::move(s.action);
                const std::string what = s.what;
                done();
                if (onTimeout)
                    decide(onTimeout);
                else
                    fail("gave up waiting for " + what);
            }
            return;
        case Kind::Wait:
            if (waited >= s.seconds) done();
            return;
        case Kind::Then: {
            Action a = std::move(s.action);
            done();
            decide(a);
            return;
        }
    }
    // Only a press or swipe step that is not done gets here. The clock is not restarted between
    // swipes, so those towards one button share the ten seconds.
    if (waited >= kTimeout) fail("gave up after " + std::to_string(static_cast<int>(kTimeout)) + " s: " + why);
}

}  // namespace rb::app
