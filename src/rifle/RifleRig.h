#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "rifle/RifleModel.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Image;
class Slider;
class Text;
}  // namespace platform::ui
class BulletCamera;
class BulletFollower;
class FirstPersonLook;
class SmoothFollow;
class Gun;
class GunHanddle;
class TimeManager;
class bulletDetector;
class camRAy;

// The player's rifle rig as the hunt scene needs it. Pointers are valid
// until the objects are removed; keep Ref / ObjectRef across frames.
struct RifleRig {
    struct Settings {
        glm::vec3 position{0.0f, 0.0f, 0.0f};
        float yaw = 0.0f;
        std::vector<RifleTraits> rifles = defaultRifles();
        // The player's body: a capsule mover on the rig's root.
        bool mover = true;
        // The on-screen touch controls ("Rivo-Rig").
        bool touchRig = true;
        // Eye height above position.
        float eyeHeight = 1.6f;
        // The bullet template the rifles fire; built when null.
        platform::GameObject* bulletTemplate = nullptr;
        // A bullet camera handing each bullet a BulletFollower. Off by
        // default: the follower slows time for any bullet whose line meets a
        // hit zone, so a normal shot past an animal (or at one behind cover)
        // would no longer run at time scale 1.
        bool bulletCamera = false;
    };

    platform::GameObject* player = nullptr;  // tagged "Player"
    FirstPersonLook* look = nullptr;
    platform::render::Camera* mainCamera = nullptr;    // "FPSCamera", tagged "MainCamera"
    platform::render::Camera* gunCamera = nullptr;     // draws the rifle layer over the scene
    platform::render::Camera* followCamera = nullptr;  // the kill-cam, off between shots
    GunHanddle* handler = nullptr;
    std::vector<Gun*> guns;  // one per entry of Settings::rifles, in order
    TimeManager* timeManager = nullptr;
    bulletDetector* detector = nullptr;
    camRAy* aimRay = nullptr;
    platform::ui::Image* simpleAim = nullptr;
    platform::ui::Image* crossHair = nullptr;
    platform::ui::Slider* zoomSlider = nullptr;
    platform::ui::Text* distanceText = nullptr;
    platform::ui::Text* zoneText = nullptr;
    platform::GameObject* firstGun = nullptr;  // the first rifle's display rifle (each Gun has its own)
    platform::GameObject* bulletTemplate = nullptr;
    platform::GameObject* shellTemplate = nullptr;
    SmoothFollow* smoothFollow = nullptr;  // on followCamera, off between shots
    BulletCamera* bulletCamera = nullptr;  // with Settings::bulletCamera only
    BulletFollower* bulletFollower = nullptr;
};

// Builds the rig in the running scene: the player with its look controller
// and input, the main, gun-view and follow cameras, the weapon handler with
// one rifle model per entry of rifles (every one wired to the cameras, bullet, shell,
// aim markers, slider and time manager), the kill-cam's display rifle,
// end point and chase (SmoothFollow on the follow camera), the time manager and bulletDetector (holding a
// `follow` behaviour), the aim ray on the main camera, a HUD with the aim marker (pulsing while its state
// machine runs), scope crosshair, the rifle's name, rounds, zoom slider and breath gauge (RifleHud) and the
// aim ray's texts, and, when asked for, the bullet camera.
RifleRig buildRifleRig(platform::Engine& engine, const RifleRig::Settings& settings = {});
