#pragma once

namespace platform {
class Transform;
}

// The look-ahead shared by the bullet-borne detectors: one closest-hit ray
// from the detector along its forward axis on the default layers.
class DetectorRay {
public:
    enum class Seen { Nothing, Receiver, Other };

    DetectorRay() = delete;

    static Seen look(const platform::Transform& from, float length);
    // Through the scene's bulletDetector and its time manager, when there are.
    static void slowMotion(float timeValue, float duration);
    // The line ahead is clear of hit zones: the kill-cam ends, and with
    // detach the follow camera stops riding with the bullet.
    static void lose(bool detach);
};
