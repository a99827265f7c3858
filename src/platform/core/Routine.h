#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

// A timed routine: a C++20 coroutine owned by a component and resumed by the
// engine once a frame, after delayed calls. Inside one:
//   co_await wait(1.5f);      // 1.5 s of game time (frozen at time scale 0)
//   co_await waitRealtime(2); // 2 s of real time
//   co_await nextFrame();     // the next frame
// A routine resumes at most once a frame. It ends when its body returns, or
// when its object is deactivated or removed (its frame is destroyed without
// resuming, so code after the pending co_await never runs).
class Routine {
public:
    enum class WaitKind { None, GameTime, RealTime, Frame };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double resumeAt = 0.0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the engine.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double gameSeconds) { return {Routine::WaitKind::GameTime, gameSeconds}; }
inline WaitAwaiter waitRealtime(double realSeconds) { return {Routine::WaitKind::RealTime, realSeconds}; }
inline WaitAwaiter nextFrame() { return {Routine::WaitKind::Frame, 0.0}; }

// Stable id of a started routine, for stopping it.
using RoutineId = std::uint64_t;

}  // namespace platform
