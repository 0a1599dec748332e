#pragma once
// Waiting routines as C++20 coroutines. A routine belongs to a component; the engine resumes it
// when what it awaits is due, and ends it when its object is switched off or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace rb {

class Routine;

struct RoutineWait {
    enum class Kind { Ready, Scaled, Real, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::Ready;
    double due = 0;
    std::int64_t frame = 0;  // frame in which the routine suspended
    std::function<bool()> predicate;
    std::unique_ptr<Routine> child;  // handed to the scheduler, which starts it
    std::uint64_t childId = 0;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // `co_await child();` runs the child routine to its end, then continues.
    struct ChildAwait {
        Routine* child;
        bool await_ready() const noexcept { return !child->valid(); }
        void await_suspend(Handle h) {
            auto& w = h.promise().wait;
            w.kind = RoutineWait::Kind::Child;
            w.child = std::make_unique<Routine>(std::move(*child));
        }
        void await_resume() const noexcept {}
    };
    ChildAwait operator co_await() && { return ChildAwait{this}; }

private:
    Handle h_;
};

namespace detail {
double scaledNow();
double realNow();
std::int64_t frameNow();
}  // namespace detail

struct SecondsAwait {
    double seconds;
    bool realTime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w.kind = realTime ? RoutineWait::Kind::Real : RoutineWait::Kind::Scaled;
        w.due = (realTime ? detail::realNow() : detail::scaledNow()) + seconds;
        w.frame = detail::frameNow();
    }
    void await_resume() const noexcept {}
};

struct FrameAwait {
    bool endOfFrame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w.kind = endOfFrame ? RoutineWait::Kind::EndOfFrame : RoutineWait::Kind::NextFrame;
        w.frame = detail::frameNow();
    }
    void await_resume() const noexcept {}
};

struct UntilAwait {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Until;
        w.predicate = std::move(predicate);
        w.frame = detail::frameNow();
    }
    void await_resume() const noexcept {}
};

inline SecondsAwait seconds(double t) { return {t, false}; }      // game clock
inline SecondsAwait realSeconds(double t) { return {t, true}; }   // real time
inline FrameAwait nextFrame() { return {false}; }
inline FrameAwait endOfFrame() { return {true}; }
inline UntilAwait until(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace rb
