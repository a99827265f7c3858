#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/ObjectRef.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace platform::tween {

// The tween backend behind the Tween facade (see Tween.h for the contract).
// Tweens advance in start order; one started during the animate pass (from a
// completion callback) takes its first step in the next frame.
class TweenSystem : public EngineSystem {
public:
    enum class Kind { Move, Rotate, LookAt };

    struct Request {
        ObjectRef object;
        Kind kind = Kind::Move;
        glm::vec3 position{0.0f};  // move target, or look-at point
        bool relative = false;     // position is a delta from the start
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
        float seconds = 0.0f;
        Easing easing = Easing::Linear;
        bool local = false;
    };

    // The system of the current engine, or nullptr when none was added.
    static TweenSystem* current();

    TweenHandle start(const Request& request);
    bool cancel(TweenId id);
    int cancel(ObjectHandle object);
    bool running(TweenId id) const;
    bool tweening(ObjectHandle object) const;
    void setOnComplete(TweenId id, std::function<void()> fn);
    std::size_t count() const;

    void animate(Engine& engine, float gameStep) override;

private:
    struct Running {
        TweenId id = 0;
        Request request;
        bool begun = false;  // start pose taken
        glm::vec3 startPosition{0.0f};
        glm::vec3 endPosition{0.0f};
        glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
        double elapsed = 0.0;
        bool live = true;
        std::function<void()> onComplete;
    };
    static bool turns(Kind k) { return k != Kind::Move; }
    Running* find(TweenId id);
    const Running* find(TweenId id) const;
    // Returns true when the tween has reached its end.
    bool step(Running& t, float dt);

    std::vector<Running> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace platform::tween
