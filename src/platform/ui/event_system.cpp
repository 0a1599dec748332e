#include "platform/ui/event_system.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pad_press.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace rb {
namespace {

Handle<EventSystem> gCurrent;

PointerHandler* handlerAbove(GameObject& obj, bool forDrag) {
    for (Transform* t = &obj.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && h->isActiveAndEnabled() && !h->destroyRequested() && (!forDrag || h->handlesDrag()))
                return h;
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() { return gCurrent.get(); }

GameObject* EventSystem::currentSelected() {
    EventSystem* es = current();
    return es ? es->selected() : nullptr;
}

void EventSystem::onEnable() { gCurrent = this; }

void EventSystem::onDisable() {
    if (gCurrent.get() == this) gCurrent.reset();
    // Presses held now would never end; handlers see nothing more of them.
    pointers_.clear();
    pending_.clear();
    // A key or pad button still held (its click may be what changed the scene) lets go of the
    // touch it held: left down, it would stay down for good and the next scene's first press on
    // that key would find it there and be late. Taken away, not lifted, so it taps nothing.
    for (std::size_t i = 0; i < padPresses_.size(); ++i)
        if (padPresses_[i]) Input::touchCancel(padFingerBase + static_cast<int>(i));
    for (std::size_t i = 0; i < keyPresses_.size(); ++i)
        if (keyPresses_[i]) Input::touchCancel(keyFingerBase + static_cast<int>(i));
    padPresses_ = {};
    keyPresses_ = {};
    keysHolding_ = 0;
    held_.reset();
}

int EventSystem::pointerCount() const { return static_cast<int>(pointers_.size()); }

GameObject* EventSystem::selected() {
    catchUp();
    return selected_.get();
}

void EventSystem::setSelected(GameObject* obj) { select(obj, false); }

void EventSystem::select(GameObject* obj, bool deferred) {
    GameObject* old = selected_.get();
    if (old == obj) return;
    selected_ = obj;
    auto notify = [&](GameObject* o, Kind kind) {
        if (!o) return;
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->selectable()) {
                Pending e{kind, h, {}};
                if (deferred)
                    pending_.push_back(e);
                else
                    deliver(e);
            }
    };
    notify(old, Kind::Deselect);
    notify(obj, Kind::Select);
}

Graphic* EventSystem::raycast(glm::vec2 p) {
    collectUiElements(gameObject().engine(), elements_);
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (!it->clip.contains(p) || !it->frame.screenRect().contains(p)) continue;
        for (auto& c : it->object->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
                return g;
    }
    return nullptr;
}

PointerHandler* EventSystem::handlerAt(glm::vec2 p) {
    Graphic* g = raycast(p);
    return g ? handlerAbove(g->gameObject(), false) : nullptr;
}

EventSystem::Pointer* EventSystem::findPointer(int fingerId) {
    for (auto& p : pointers_)
        if (p.fingerId == fingerId && !p.done) return &p;
    return nullptr;
}

void EventSystem::queue(Kind kind, const Handle<PointerHandler>& target, const Pointer& p, glm::vec2 pos,
                        glm::vec2 delta) {
    if (!target) return;
    pending_.push_back({kind, target, {p.fingerId, pos, p.pressPosition, delta}});
}

EventSystem::Pointer& EventSystem::press(int fingerId, glm::vec2 pos) {
    Pointer p;
    p.fingerId = fingerId;
    p.pressPosition = p.last = pos;
    p.seen = true;
    if (Graphic* g = raycast(pos)) {
        p.press = handlerAbove(g->gameObject(), false);
        p.drag = handlerAbove(g->gameObject(), true);
    }
    PointerHandler* h = p.press.get();
    select(h && h->selectable() ? &h->gameObject() : nullptr, true);
    queue(Kind::Down, p.press, p, pos, {});
    // A key or a pad button acts as it goes down, as a player pressing one expects, instead of
    // a tap's length later; only a finger or the mouse waits for the lift, which lets a press
    // slide off to take itself back. The press is still held, and looks it, until the key lifts.
    if (fingerId >= padFingerBase && p.press) {
        queue(Kind::Click, p.press, p, pos, {});
        p.clicked = true;
    }
    pointers_.push_back(p);
    return pointers_.back();
}

void EventSystem::move(Pointer& p, glm::vec2 pos) {
    const glm::vec2 delta = pos - p.last;
    p.last = pos;
    if (!p.dragging && p.drag && glm::length(pos - p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        queue(Kind::BeginDrag, p.drag, p, pos, {});
        if (p.press.id() != p.drag.id()) {
            // The press turned into a scroll: the pressed element lets go without a click.
            queue(Kind::Up, p.press, p, pos, {});
            p.upSent = true;
        }
    }
    if (p.dragging) queue(Kind::Drag, p.drag, p, pos, delta);
}

void EventSystem::release(Pointer& p, glm::vec2 pos, bool cancelled) {
    p.done = true;
    if (!p.upSent) queue(Kind::Up, p.press, p, pos, {});
    if (!cancelled && !p.upSent && !p.clicked && p.press) {
        PointerHandler* now = handlerAt(pos);
        if (now && Handle<PointerHandler>(now).id() == p.press.id()) queue(Kind::Click, p.press, p, pos, {});
    }
    if (p.dragging) queue(Kind::EndDrag, p.drag, p, pos, {});
}

GameObject* EventSystem::padSelection() const {
    GameObject* p = padSelected_.get();
    return p && p == selected_.get() ? p : nullptr;
}

std::optional<Rect> EventSystem::reachableRect(GameObject& obj) {
    std::optional<Rect> rect;
    for (const UiElement& e : elements_)
        if (e.object == &obj) rect = e.visibleRect();
    if (!rect || rect->empty()) return std::nullopt;
    // Something drawn over its middle (a panel) takes a finger's press instead.
    PointerHandler* h = handlerAt(rect->center());
    if (!h || &h->gameObject() != &obj) return std::nullopt;
    return rect;
}

namespace {

// Where a press on the topmost shown control that `bound` accepts goes. A control under a panel
// is out of reach: pressing its spot would press whatever the panel has there (the pause
// panel's promotion sits where the camera button is), which the player never aimed at.
template <class Bound>
std::optional<glm::vec2> boundControl(EventSystem& events, const std::vector<UiElement>& elements, Bound bound) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const PadPress* bind = it->object->getComponent<PadPress>();
        if (!bind || !bind->isActiveAndEnabled() || !bound(*bind)) continue;
        const Rect r = it->visibleRect();
        if (r.empty()) continue;
        const PointerHandler* h = events.handlerAt(r.center());
        if (h && &h->gameObject() == it->object) return r.center();
    }
    return std::nullopt;
}

}  // namespace

bool EventSystem::pressBound(PadButton b) {
    const auto at = boundControl(*this, elements_, [b](const PadPress& p) { return p.button == b; });
    if (!at) return false;
    Input::touchDown(padFingerBase + static_cast<int>(b), *at);
    padPresses_[static_cast<std::size_t>(b)] = at;
    return true;
}

namespace {

// The scroll view whose content holds `obj`, if any.
ScrollRect* scrollAround(const GameObject& obj) {
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        if (ScrollRect* s = t->gameObject().getComponent<ScrollRect>()) {
            const RectTransform* c = s->content.get();
            return c && obj.transform().isChildOf(c->transform()) ? s : nullptr;
        }
    return nullptr;
}

}  // namespace

bool EventSystem::navigate(glm::vec2 dir, bool repeat) {
    // Along a selected slider the d-pad moves its value, a tenth of the range a press, as a
    // finger would drag it; across it, the selection moves on.
    if (GameObject* sel = padSelection())
        if (auto* slider = sel->getComponent<Slider>(); slider && slider->isActiveAndEnabled() && slider->interactable) {
            using D = Slider::Direction;
            const bool horizontal = slider->direction == D::LeftToRight || slider->direction == D::RightToLeft;
            const float along = horizontal ? dir.x : dir.y;
            if (along != 0.f) {
                const bool reversed = slider->direction == D::RightToLeft || slider->direction == D::TopToBottom;
                const float step = 0.1f * (reversed ? -along : along);
                slider->setNormalizedValue(std::clamp(slider->normalizedValue() + step, 0.f, 1.f));
                return true;
            }
        }
    struct Candidate {
        GameObject* object;
        glm::vec2 centre;
        Rect box;             // unclipped
        ScrollRect* scroll;   // the list it is an entry of
        bool shown;           // a press on it would reach it now
        bool first;           // marked as where a first press lands
    };
    std::vector<Candidate> candidates;
    for (const UiElement& e : elements_) {
        auto* sel = e.object->getComponent<Selectable>();
        if (!sel || !sel->isActiveAndEnabled() || !sel->interactable || !sel->navigable) continue;
        ScrollRect* scroll = scrollAround(*e.object);
        const Rect box = e.frame.screenRect();
        if (auto r = reachableRect(*e.object))
            candidates.push_back({e.object, r->center(), box, scroll, true, sel->padFirst});
        else if (scroll && !box.empty() && listShown(*scroll))
            // An entry scrolled out of view is a step away too: the list scrolls to it.
            candidates.push_back({e.object, box.center(), box, scroll, false, false});
    }
    GameObject* from = selected_.get();
    const auto current = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.object == from; });
    const Candidate* best = nullptr;
    float bestScore = 0.f;
    if (dir == glm::vec2(0.f) || current == candidates.end() || !current->shown) {
        // Nothing of these selected yet: start on what is marked first, else in the middle of
        // the screen.
        const glm::vec2 mid{Screen::width() * 0.5f, Screen::height() * 0.5f};
        for (const Candidate& c : candidates) {
            if (!c.shown) continue;
            const float d = glm::length(c.centre - mid);
            if (!best || c.first > best->first || (c.first == best->first && d < bestScore)) best = &c, bestScore = d;
        }
    } else {
        for (const Candidate& c : candidates) {
            const glm::vec2 d = c.centre - current->centre;
            const float along = d.x * dir.x + d.y * dir.y;
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            // Only what lies that way: Down on a bottom row is not a step sideways along it.
            if (along <= 1.f || across > 2.f * along) continue;
            // Held through a list, the selection stops at its end rather than run on past it.
            if (repeat && current->scroll && c.scroll != current->scroll) continue;
            if (const float score = along + 2.f * across; !best || score < bestScore) best = &c, bestScore = score;
        }
    }
    if (!best) return false;
    if (best->scroll) best->scroll->scrollToShow(best->box);
    setSelected(best->object);
    padSelected_ = best->object;
    return true;
}

namespace {

// A held step repeats after this long, then this often: through a long list at a calm pace.
constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatEvery = 0.12;

}  // namespace

void EventSystem::navigateHeld(glm::vec2 dir, std::optional<PadButton> pad, std::optional<Key> key) {
    // Only a step that went somewhere repeats: an arrow held to steer a run (where at most a
    // tutorial hint's button is there to select) costs nothing more.
    if (navigate(dir))
        held_ = HeldDirection{dir, pad, key, Time::unscaledTimePrecise() + kRepeatDelay};
    else
        held_.reset();
}

void EventSystem::repeatHeldDirection() {
    if (!held_) return;
    if (held_->pad ? !Input::getPadButton(*held_->pad) : !Input::getKey(*held_->key)) {
        held_.reset();
        return;
    }
    if (Time::unscaledTimePrecise() < held_->nextStep) return;
    held_->nextStep += kRepeatEvery;
    collectUiElements(gameObject().engine(), elements_);
    if (!navigate(held_->direction, true)) held_.reset();
}

std::optional<glm::vec2> EventSystem::pressSelection(int fingerId) {
    // A and Return together are one press: two would click the selection twice.
    if (padPresses_[static_cast<std::size_t>(PadButton::A)] || keyPresses_[static_cast<std::size_t>(Key::Return)])
        return std::nullopt;
    // With nothing selected that a press would reach (a panel just opened, or hid the
    // selection), the first press selects where a first press lands, as a direction would: it
    // presses nothing the player has not seen framed.
    if (GameObject* sel = padSelection(); auto r = sel ? reachableRect(*sel) : std::nullopt) {
        // A press in a slider's middle would set it to half; the directions move it instead.
        if (sel->getComponent<Slider>()) return std::nullopt;
        Input::touchDown(fingerId, r->center());
        return r->center();
    }
    navigate({0.f, 0.f});
    return std::nullopt;
}

bool EventSystem::listShown(const ScrollRect& list) {
    // Not under a panel: a press in the middle of its viewport reaches the list or an entry.
    const RectTransform* v = list.viewport.get();
    const std::optional<UiFrame> vf = uiFrameOf(v ? v->gameObject() : list.gameObject());
    if (!vf) return false;
    const PointerHandler* h = handlerAt(vf->screenRect().center());
    return h && h->gameObject().transform().isChildOf(list.gameObject().transform());
}

namespace {

std::optional<glm::vec2> keyDirection(Key k) {
    switch (k) {
        case Key::Up: return glm::vec2{0.f, 1.f};
        case Key::Down: return glm::vec2{0.f, -1.f};
        case Key::Left: return glm::vec2{-1.f, 0.f};
        case Key::Right: return glm::vec2{1.f, 0.f};
        default: return std::nullopt;
    }
}

// A d-pad press holds its arrow key as well; the pad's own route has stepped for it already.
bool pressedOnPadNow(Key k) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (const auto b = static_cast<PadButton>(i); Input::getPadButtonDown(b) && keyHeldByPad(b) == k) return true;
    return false;
}

}  // namespace

void EventSystem::routeBoundKeys() {
    // Every frame of a run passes here: with no bound key held and none going down, nothing to do.
    if (keysHolding_ > 0)
        for (std::size_t i = 0; i < keyPresses_.size(); ++i)
            if (keyPresses_[i] && !Input::getKey(static_cast<Key>(i))) {
                Input::touchUp(keyFingerBase + static_cast<int>(i), *keyPresses_[i]);
                keyPresses_[i].reset();
                --keysHolding_;
            }
    if (!Input::anyKeyDown()) return;
    collectUiElements(gameObject().engine(), elements_);
    for (std::size_t i = 0; i < keyPresses_.size(); ++i) {
        const auto k = static_cast<Key>(i);
        if (!Input::getKeyDown(k) || keyPresses_[i]) continue;
        const int finger = keyFingerBase + static_cast<int>(i);
        if (const auto at = boundControl(*this, elements_, [k](const PadPress& p) { return p.key == k; })) {
            Input::touchDown(finger, *at);
            keyPresses_[i] = at;
        } else if (k == Key::Return) {
            keyPresses_[i] = pressSelection(finger);
        } else if (const auto dir = keyDirection(k); dir && !pressedOnPadNow(k)) {
            navigateHeld(*dir, std::nullopt, k);
        }
        if (keyPresses_[i]) ++keysHolding_;
        collectUiElements(gameObject().engine(), elements_);  // the hit tests above reused the list
    }
}

void EventSystem::routeGamepad() {
    for (std::size_t i = 0; i < padPresses_.size(); ++i)
        if (padPresses_[i] && !Input::getPadButton(static_cast<PadButton>(i))) {
            Input::touchUp(padFingerBase + static_cast<int>(i), *padPresses_[i]);
            padPresses_[i].reset();
        }
    if (!Input::anyPadButtonDown()) return;
    collectUiElements(gameObject().engine(), elements_);
    for (std::size_t i = 0; i < padPresses_.size(); ++i) {
        const auto b = static_cast<PadButton>(i);
        if (!Input::getPadButtonDown(b) || padPresses_[i] || pressBound(b)) continue;
        switch (b) {
            case PadButton::DpadUp: navigateHeld({0.f, 1.f}, b, std::nullopt); break;
            case PadButton::DpadDown: navigateHeld({0.f, -1.f}, b, std::nullopt); break;
            case PadButton::DpadLeft: navigateHeld({-1.f, 0.f}, b, std::nullopt); break;
            case PadButton::DpadRight: navigateHeld({1.f, 0.f}, b, std::nullopt); break;
            case PadButton::A: padPresses_[i] = pressSelection(padFingerBase + static_cast<int>(b)); break;
            default: break;
        }
        collectUiElements(gameObject().engine(), elements_);  // the hit tests above reused the list
    }
}

void EventSystem::catchUp() {
    if (!isActiveAndEnabled() || processedFrame_ == Time::frameCount()) return;
    processedFrame_ = Time::frameCount();
    repeatHeldDirection();
    routeGamepad();
    routeBoundKeys();
    for (auto& p : pointers_) p.seen = false;
    for (const Touch& t : Input::touches()) {
        Pointer* p = findPointer(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                if (p) release(*p, p->last, true);
                press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch that began before this event system was listening is not a press.
                if (!p) break;
                p->seen = true;
                if (t.position != p->last) move(*p, t.position);
                break;
            case TouchPhase::Ended:
                // Down and up between two frames still make a click.
                if (!p)
                    p = &press(t.fingerId, t.position);
                else if (t.position != p->last)
                    move(*p, t.position);
                p->seen = true;
                release(*p, t.position, false);
                break;
        }
    }
    // Touches that vanished without ending (the input was reset) end without a click.
    for (auto& p : pointers_)
        if (!p.seen && !p.done) release(p, p.last, true);
    std::erase_if(pointers_, [](const Pointer& p) { return p.done; });
}

void EventSystem::deliver(const Pending& e) {
    PointerHandler* h = e.target.get();
    if (!h || h->destroyRequested()) return;
    // The end of a press still reaches the handler that took it when it has been hidden
    // meanwhile: a hold control (the accelerator under the revive's countdown) would otherwise
    // stay held for good once the finger lifts.
    if (!h->isActiveAndEnabled() && e.kind != Kind::Up) return;
    try {
        switch (e.kind) {
            case Kind::Down: h->onPointerDown(e.event); break;
            case Kind::Up: h->onPointerUp(e.event); break;
            case Kind::Click: h->onPointerClick(e.event); break;
            case Kind::BeginDrag: h->onBeginDrag(e.event); break;
            case Kind::Drag: h->onDrag(e.event); break;
            case Kind::EndDrag: h->onEndDrag(e.event); break;
            case Kind::Select: h->onSelect(); break;
            case Kind::Deselect: h->onDeselect(); break;
        }
    } catch (const std::exception& ex) {
        Log::error(ex.what());
    } catch (...) {
        Log::error("An unknown exception escaped a pointer handler of '" + h->name() + "'");
    }
}

void EventSystem::update() {
    catchUp();
    // Handlers run after the whole frame's input is read, so one that hides a panel does not
    // change where this frame's other presses land.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending e = pending_[i];
        deliver(e);
    }
    pending_.clear();
}

}  // namespace rb
