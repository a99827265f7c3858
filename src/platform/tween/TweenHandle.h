#pragma once

#include <cstdint>
#include <functional>

namespace platform::tween {

using TweenId = std::uint64_t;

// Names one tween of the current engine's TweenSystem; a plain value that
// may be kept across frames (it reads as not running once the tween is over).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

    // fn runs once, right after the tween has put its object on the target;
    // not when the tween is cancelled, replaced or its object removed. It runs
    // inside the engine's animate pass: capture Ref / ObjectRef, not raw pointers.
    TweenHandle onComplete(std::function<void()> fn) const;
    bool running() const;
    // Stops the tween where it is; no completion callback.
    void cancel() const;

private:
    TweenId id_ = 0;
};

}  // namespace platform::tween
