#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::audio {
class AudioListener;
}
namespace platform::render {
class Camera;
}
class BulletCamPreset;

// The scene's bullet camera: an action camera that keeps a list of
// bullet-camera behaviours, hands one to each new bullet, and moves, aims
// and times itself from the settings those behaviours write. It shows
// through a Camera (and plays through an AudioListener, if any) on its own
// object; both are off outside an action.
//
// Camera work. Each physics step the look-at point becomes the look-at
// object's position (when one is set); in follow mode the wanted position
// becomes cameraOffset + lookAtPoint - forward x (length x lengthMultiplier).
// Each late frame the camera eases toward the wanted position by `damping`
// per real second (the camera keeps its pace in slow motion), is kept in
// front of what stands between it and the look-at point while collision is
// on, and looks at the look-at point.
//
// Timing, in real seconds. An action ends (clearTarget) once the real time
// passes actionStart + actionDuration. While timeSetByBehaviour is set (and
// always, unless leaveTimeToOthers), every frame the time scale moves
// halfway to slowMotionTarget and the fixed step length follows it (0.02 s x
// scale); once the real time passes slowMotionStart + slowMotionDuration the
// target returns to 1, the flag clears and the camera hands normal time back
// (TimeManager::restoreNormal). The camera never writes the time scale while
// the level flow holds game time (TimeManager::held); while it eases the time
// scale, nobody else of the rifle restores normal time (ownsTime).
class BulletCamera : public platform::ComponentOf<BulletCamera> {
public:
    std::vector<platform::Ref<BulletCamPreset>> presets;
    int presetIndex = 0;
    bool randomPreset = false;

    // The camera's own make-up.
    float length = 5.0f;
    float damping = 8.0f;
    // Kept between the camera and an obstacle while collision is on.
    float collisionMargin = 0.3f;
    bool leaveTimeToOthers = true;

    // Settings written by the behaviours.
    bool inAction = false;
    platform::ObjectRef lookAtObject;
    bool following = false;
    float actionDuration = 0.0f;
    double actionStart = 0.0;
    bool collision = false;
    float slowMotionTarget = 1.0f;
    float slowMotionDuration = 0.0f;
    double slowMotionStart = 0.0;
    bool timeSetByBehaviour = false;
    float lengthMultiplier = 1.0f;
    glm::vec3 cameraOffset{0.0f};
    glm::vec3 lookAtPoint{0.0f};
    // Kept for the behaviours; cleared when an action ends.
    bool detected = false;
    bool hitTarget = false;
    glm::vec3 hitPosition{0.0f};
    platform::ObjectRef lookAtRoot;

    // The wanted position becomes point; without blend the camera is there at once.
    void setPosition(const glm::vec3& point, bool blend);
    // The wanted position becomes point + (cameraOffset - forward) x (length x
    // lengthMultiplier); without blend the camera is there at once.
    void setPositionDistance(const glm::vec3& point, bool blend);
    // Starts the action: this camera and its listener on, every other camera
    // and listener off (remembered for clearTarget).
    void setTarget();
    // Ends the action: this camera and listener off, the remembered ones on
    // again, the action's look-at and flags cleared.
    void clearTarget();

    const glm::vec3& wantedPosition() const { return wanted_; }
    // True while this camera eases the time scale (see above).
    bool easesTime() const { return timeSetByBehaviour || !leaveTimeToOthers; }

    // A random behaviour when randomPreset is on or presetIndex is out of
    // range, otherwise the indexed one; empty when the list is empty.
    platform::Ref<BulletCamPreset> handOut() const;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onLateFrame() override;

    // The first bullet camera active in the scene, or null.
    static BulletCamera* sceneCamera();
    // True while a bullet camera of the scene eases the time scale.
    static bool ownsTime();

private:
    void easeTime();
    void moveCamera();

    glm::vec3 wanted_{0.0f};
    std::vector<platform::Ref<platform::render::Camera>> camerasOff_;
    std::vector<platform::Ref<platform::audio::AudioListener>> listenersOff_;
};
