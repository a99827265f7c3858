#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "rifle/bulletRayHit.h"

namespace platform::anim {
class ClipPlayer;
}
namespace platform::audio {
class AudioClip;
class AudioSource;
}  // namespace platform::audio
namespace platform::render {
class Camera;
class ParticleEffect;
}  // namespace platform::render
namespace platform::ui {
class Image;
class Slider;
}  // namespace platform::ui
class FirstPersonLook;
class TimeManager;

// The scoped rifle: zoom, aim sensitivity, the shot (bullets with spread and
// aim offset, kick, sound), the bolt-action cycle with case ejection,
// reloading and a small sway. One per rifle model; GunHanddle routes the
// controls to the active one.
//
// The base's start and physics step hooks are replaced: nothing of the
// detector runs on a rifle.
//
// Firing cycle (gunState), advanced once per frame while Active:
//   0 ready: an empty chamber starts the bolt (or a reload when the magazine
//     is empty too);
//   1 cooldown after a bolt-action shot (CooldownTime);
//   2 bolt cycle: the case flies at BoltTime of the bolt clip, the chamber is
//     loaded at 0.9 of it;
//   3 reload requested; 4 reloading (the magazine fills at 0.8 of the clip).
// The bolt and reload clips should clamp at their end (ClampForever) so that
// the cycle sees their last normalised times whatever the frame step.
class Gun : public platform::ComponentOf<Gun, bulletRayHit> {
public:
    using Sound = std::shared_ptr<platform::audio::AudioClip>;

    // The bolt clip's normalised time at which the next round is chambered.
    static constexpr double kChamberedAt = 0.9;

    bool Active = true;
    platform::ObjectRef Bullets;
    platform::ObjectRef Shell;
    platform::ObjectRef ShellSpawn;
    platform::Ref<platform::render::Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10.0f;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    glm::vec2 Offset{0.0f};
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    Sound SoundGunFire;
    Sound SoundBoltEnd;
    Sound SoundBoltStart;
    Sound SoundReloadStart;
    Sound SoundReloadEnd;
    float MouseSensitive = 1.0f;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0.0f;
    int gunState = 0;
    platform::Ref<platform::audio::AudioSource> audiosource;
    float fovTemp = 0.0f;
    float cooldowntime = 0.0f;
    glm::quat rotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 positionTemp{0.0f};
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    platform::Ref<FirstPersonLook> FPSmotor;
    platform::Ref<platform::ui::Image> crossHairOwnUse;
    platform::Ref<platform::ui::Image> simpleAim;
    platform::Ref<platform::ui::Slider> mainSlider;
    platform::Ref<platform::render::Camera> followCam;
    platform::Ref<platform::render::Camera> gunCam;
    platform::ObjectRef bullet;
    platform::ObjectRef firstGun;
    std::vector<platform::ObjectRef> gunHideParts;
    static platform::Ref<Gun> instance;
    platform::Ref<TimeManager> time;
    platform::ObjectRef followCamEndPosition;
    platform::ObjectRef followInitialPosition;
    bool tempChk = false;
    static bool camDetachChk;
    platform::Ref<platform::render::ParticleEffect> fireGlow;

    void Shoot();
    void Reload();
    // Raises the scope at its first magnified step (or the step chosen
    // before), lowers it back to step 0.
    void Zoom();
    void ZoomToggle();
    void ZoomDelta(int plus);
    void OffsetAdjust(glm::vec2 adj) { Offset += adj; }
    // Change handler of mainSlider.
    void sliderValue();
    void SetActive(bool active);
    // Switches on the flight of `bullet`.
    void bulletOn();
    // The kill-cam: the routine a follow shot starts by the name "GunParts",
    // and the reset every bullet's end calls (see KillCam).
    platform::Routine GunParts();
    void CamReset();
    // The kill-cam of this rifle's follow shot has the view (KillCam::Showing).
    bool killCamShowing() const;
    // The player's skip of the kill-cam (KillCam::Skip).
    void SkipKillCam();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;
    void onPhysicsStep() override;

    static void resetStatics();
    // Switches on the flight component of a bullet (no-op when it is gone).
    static void switchOnFlight(const platform::ObjectRef& bulletObject);

private:
    platform::anim::ClipPlayer* clipPlayer() const;
    int firstScopedStep() const;
    void showZoomState(bool viewIsOurs);
    void advanceCycle(platform::anim::ClipPlayer& player);
    void startReloadClip(platform::anim::ClipPlayer& player);
    void EjectShell();
    void play(const Sound& sound);
    void spawnBullet(bool& viewHandedOver);
    void sway();
};
