#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class GameObject;
}

namespace platform::tween {

// Moves and turns scene objects over a duration of game seconds. Tweens
// advance in the engine's animate pass by the game step, so time scale 0
// holds them and slow motion slows them. There is no snapping: a tween started
// in a frame moves its object by that frame's step (the first step of the
// duration), and it reaches the target exactly in the frame in which the
// duration has passed; a duration of 0 or less reaches it at the next animate pass.
//
// Replacement, as in common tween libraries: a new move (moveTo, moveBy)
// on an object replaces the move running on it, and a new turn (rotateTo,
// lookAt) replaces the turn running on it; a move and a turn run side by side.
// The replaced tween ends without its completion callback. A tween holds its
// object by a weak handle: when the object is removed the tween simply ends.
// Tweens keep running while their object is inactive.
//
// Starting a lookAt every frame towards the same point (as the inspection
// camera may) gives an eased approach: each new tween covers one step of its
// duration of what remains.
class Tween {
public:
    // To target (world space, or the parent's space when local).
    static TweenHandle moveTo(GameObject& object, const glm::vec3& target, float seconds,
                              Easing easing = Easing::Linear, bool local = false);
    // By delta from where the object is now (world or parent space).
    static TweenHandle moveBy(GameObject& object, const glm::vec3& delta, float seconds,
                              Easing easing = Easing::Linear, bool local = false);
    // To a rotation along the shortest arc (world, or local when local).
    static TweenHandle rotateTo(GameObject& object, const glm::quat& target, float seconds,
                                Easing easing = Easing::Linear, bool local = false);
    // To Euler angles in degrees (engine convention, see Transform), shortest arc.
    static TweenHandle rotateTo(GameObject& object, const glm::vec3& eulerDegrees, float seconds,
                                Easing easing = Easing::Linear, bool local = false);
    // Turns the forward axis towards a world point, keeping up near worldUp,
    // along the shortest arc; the facing is recomputed every step from the
    // object's current position, so it ends looking at the point.
    static TweenHandle lookAt(GameObject& object, const glm::vec3& point, float seconds,
                              Easing easing = Easing::Linear, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    // Stop without completion callbacks. Returns whether / how many tweens stopped.
    static bool cancel(TweenId id);
    static int cancel(GameObject& object);
    static bool isTweening(const GameObject& object);
};

}  // namespace platform::tween
