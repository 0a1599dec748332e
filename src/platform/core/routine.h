#pragma once
// Waiting routines as C++20 coroutines. A routine belongs to a component; the engine resumes it
// when what it awaits is due, and ends it when its object is switched off or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace rb {

class Routine;

// Work that finishes on the main loop at a later frame (a web request); a routine can await it.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }

protected:
    void markDone() { done_ = true; }

private:
    bool done_ = false;
};

struct RoutineWait {
    enum class Kind { Ready, Scaled, Real, NextFrame, EndOfFrame, Until, Child, Operation };
    Kind kind = Kind::Ready;
    double due = 0;
    std::int64_t frame = 0;  // frame in which the routine suspended
    std::function<bool()> predicate;
    std::unique_ptr<Routine> child;  // handed to the scheduler, which starts it
    std::uint64_t childId = 0;
    std::shared_ptr<const AsyncOperation> operation;  // kept alive while awaited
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
        // Frames are kept by size once they end (main thread only): starting a routine of a size
        // that has run before allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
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

struct OperationAwait {
    std::shared_ptr<const AsyncOperation> operation;
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Operation;
        w.operation = std::move(operation);
        w.frame = detail::frameNow();
    }
    void await_resume() const noexcept {}
};

inline SecondsAwait seconds(double t) { return {t, false}; }      // game clock
inline SecondsAwait realSeconds(double t) { return {t, true}; }   // real time
inline FrameAwait nextFrame() { return {false}; }
inline FrameAwait endOfFrame() { return {true}; }
inline UntilAwait until(std::function<bool()> predicate) { return {std::move(predicate)}; }
// Goes on in the first frame after the operation is done (at once if it already is).
inline OperationAwait completion(std::shared_ptr<const AsyncOperation> operation) { return {std::move(operation)}; }

}  // namespace rb
