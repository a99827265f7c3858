/*
 * Runs the rifle: firing, the bolt and reload cycle, zoom, the hand-over to the kill-cam and the
 * sway of the model. Controls change gunState, Zooming and IndexZoom; onFrame turns these into
 * clips, field of view and look sensitivity, and onLateFrame matches the markers to them after the
 * kill-cam has had its turn. A shot spawns copies of Bullets whose flight is switched on later, by
 * a delayed call or by the kill-cam routine. The physics step eases the model toward its rest
 * pose. Shoot and Reload act only in gunState 0.
 */
#include "rifle/Gun.h"

#include <algorithm>
#include <cmath>

#include "hunt/LevelTally.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "rifle/BulletFlight.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/KillCam.h"
#include "rifle/ScopeOverlay.h"
#include "rifle/TimeManager.h"
#include "rifle/follow.h"

using platform::Time;
using platform::anim::ClipPlayer;
using platform::anim::PlayMode;

platform::Ref<Gun> Gun::instance;
bool Gun::camDetachChk = false;

namespace {
const platform::StaticState::Registration registration(&Gun::resetStatics);
// spawnBullet compares the marker's colour with this for exact equality, so whatever tints the
// marker must use precisely these values to get a follow shot.
const glm::vec4 kPureGreen{0.0f, 1.0f, 0.0f, 1.0f};
// onCreate and SetActive put the rifle this far below its rest position; sway then raises it step
// by step.
const glm::vec3 kLowered{0.0f, 1.0f, 0.0f};

float towards(float from, float to, float t) { return from + (to - from) * t; }
}  // namespace

void Gun::resetStatics() {
    instance = nullptr;
    camDetachChk = false;
}

ClipPlayer* Gun::clipPlayer() const { return getComponent<ClipPlayer>(); }

void Gun::play(const Sound& sound) {
    if (!sound) return;
    if (platform::audio::AudioSource* source = audiosource.get()) source->playOneShot(sound);
}

void Gun::onCreate() {
    // The rest pose must be read before the rifle is lowered, because sway and SetActive measure
    // from it.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    transform().setLocalPosition(positionTemp - kLowered);
}

void Gun::onStart() {
    instance = this;
    if (ClipPlayer* player = clipPlayer()) player->setCullingType(platform::anim::CullingType::AlwaysAnimate);
    // The look controller sits on the player rig, above the rifle, so the search starts from the
    // topmost parent.
    platform::GameObject* root = &gameObject();
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    FPSmotor = root->getComponentInChildren<FirstPersonLook>();
    Zooming = false;
    audiosource = getComponent<platform::audio::AudioSource>();
    if (platform::render::Camera* cam = NormalCamera.get()) fovTemp = cam->fieldOfView();
    // The chamber holds one round at most.
    if (AmmoIn >= 2) AmmoIn = 1;
}

// ---- controls ---------------------------------------------------------------

void Gun::Reload() {
    // A running cooldown, bolt stroke or reload is not interrupted. The rounds left are given up
    // without going back to AmmoPack, and advanceCycle starts the clip from state 3.
    if (gunState != 0) return;
    AmmoIn = 0;
    Clip = 0;
    gunState = 3;
}

void Gun::ZoomToggle() {
    Zooming = true;
    // With three steps the index goes 0, 1, 2 and then back to 0 with the scope down. The size is
    // cast before subtracting, so an empty list gives -1 instead of wrapping round.
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        ++IndexZoom;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

// Step 0 of the list is the unscoped view (the slider's 0 and ZoomToggle's
// "off" mean the same), so a raised scope starts at step 1, the first real
// magnification, and scoping out goes back to step 0.
int Gun::firstScopedStep() const {
    // An empty or one-entry list gives 0, two or more entries give 1, so the result never passes
    // the last index.
    return std::min(1, std::max(static_cast<int>(ZoomFOVLists.size()) - 1, 0));
}

void Gun::Zoom() {
    Zooming = !Zooming;
    IndexZoom = Zooming ? std::max(IndexZoom, firstScopedStep()) : 0;
}

// While the scope is up the lowest step is the first magnified one: stepping
// down to the unscoped view would leave the scope up without magnification.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    const int lowest = Zooming ? firstScopedStep() : 0;
    // Only the sign of plus counts: each call moves one step, and 0 steps down.
    if (plus <= 0) {
        if (IndexZoom > lowest) --IndexZoom;
    } else if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        ++IndexZoom;
    }
}

void Gun::sliderValue() {
    platform::ui::Slider* slider = mainSlider.get();
    if (!slider) return;
    const float value = slider->value();
    if (IndexZoom <= static_cast<int>(ZoomFOVLists.size()) - 1) IndexZoom = static_cast<int>(value);
    if (value > 0.0f) {
        if (auto* cross = crossHairOwnUse.get()) cross->setEnabled(true);
        Zooming = true;
        if (auto* aim = simpleAim.get()) aim->setEnabled(false);
    } else if (value == 0.0f) {
        Zooming = false;
        if (auto* aim = simpleAim.get()) aim->setEnabled(true);
        if (auto* cross = crossHairOwnUse.get()) cross->setEnabled(false);
    }
}

// The rifle switched on becomes the live one, whichever rifle started last.
void Gun::SetActive(bool active) {
    Active = active;
    if (active) instance = this;
    gameObject().setActive(active);
    Zooming = false;
    IndexZoom = 0;
    transform().setLocalPosition(positionTemp - kLowered);
    // Set at once, because onFrame does not ease the field of view of an inactive rifle.
    if (platform::render::Camera* cam = NormalCamera.get()) cam->setFieldOfView(fovTemp);
}

void Gun::switchOnFlight(const platform::ObjectRef& bulletObject) {
    // The reference is resolved when the delayed call runs, so a bullet that is gone by then is
    // skipped.
    if (platform::GameObject* b = bulletObject.get()) {
        if (BulletFlight* flight = b->getComponent<BulletFlight>()) flight->setEnabled(true);
    }
}

void Gun::bulletOn() { switchOnFlight(bullet); }

platform::Routine Gun::GunParts() { return KillCam::GunParts(this); }

void Gun::CamReset() { KillCam::CamReset(*this); }

bool Gun::killCamShowing() const { return KillCam::Showing(*this); }

void Gun::SkipKillCam() { KillCam::Skip(*this); }

// After the kill-cam's hand-back, so that every drawn frame matches the zoom
// state whatever changed it during the frame (a control, a reload, a rifle
// switch, the end of a kill-cam).
void Gun::onLateFrame() {
    // The kill-cam may switch NormalCamera on or off, so it runs before the camera's state is read
    // below.
    KillCam::LateFrame(*this);
    if (!Active) return;
    const platform::render::Camera* cam = NormalCamera.get();
    showZoomState(cam && cam->enabled());
}

// While the player's own view is up: the scope lens (with its mask) and the
// hidden rifle exactly while zooming, the plain marker otherwise, and the
// slider on the current step. During a kill-cam the markers stay hidden
// until CamReset.
void Gun::showZoomState(bool viewIsOurs) {
    if (!viewIsOurs) return;
    if (auto* cross = crossHairOwnUse.get()) {
        if (cross->enabled() != Zooming) cross->setEnabled(Zooming);
        if (auto* overlay = cross->getComponent<ScopeOverlay>()) overlay->followLens();
    }
    if (auto* aim = simpleAim.get(); aim && aim->enabled() == Zooming) aim->setEnabled(!Zooming);
    if (FirstPersonLook* look = FPSmotor.get(); look && HideGunWhileZooming) look->HideGun(!Zooming);
    if (platform::ui::Slider* slider = mainSlider.get(); slider && Zooming) {
        // Written without notifying, so that showing the step is not taken for the player moving
        // the slider.
        slider->setValueWithoutNotify(static_cast<float>(IndexZoom));
    }
}

// ---- the shot ---------------------------------------------------------------

void Gun::Shoot() {
    // FireRate is a pause in seconds, not shots per second: with 0.5, a shot at 10.0 blocks the
    // next until after 10.5.
    if (!Active || !(Time::time() > static_cast<double>(timefire) + FireRate) || gunState != 0) return;
    if (AmmoIn >= 1) {
        // Counts trigger pulls, not bullets: a shot with BulletNum 8 adds 1.
        ++LevelTally::shots;
        if (FirstPersonLook* look = FPSmotor.get()) look->kick = KickPower;
        play(SoundGunFire);
        // Shared by all bullets of this shot, so that only one of them can take the view.
        bool viewHandedOver = false;
        for (int i = 0; i < BulletNum; ++i) {
            if (Bullets) spawnBullet(viewHandedOver);
        }
        boltout = false;
        if (ClipPlayer* player = clipPlayer()) {
            player->stop();
            player->play(ShootPose, PlayMode::StopAll);
        }
        timefire = cooldowntime = static_cast<float>(Time::time());
        if (SemiAuto) {
            EjectShell();
            // The next round is chambered at once and gunState stays 0: Clip 3 becomes 2 with
            // AmmoIn 1. A bolt rifle instead goes through cooldown and the bolt stroke.
            if (Clip >= 1) {
                AmmoIn = 1;
                --Clip;
            } else {
                gunState = 3;
            }
        } else {
            gunState = 1;
            --AmmoIn;
        }
    }
    // An empty clip overrides the cooldown state set above and asks for a reload directly. This
    // also covers a trigger pull on an empty chamber.
    if (Clip <= 0) gunState = 3;
}

// One bullet of a shot. The first bullet of a follow shot hands the view to
// the follow camera and is released by the kill-cam routine; every other
// bullet is released 0.01 s later by a delayed call bound to that bullet, so
// that each bullet of a multi-bullet shot flies. `bullet` keeps the bullet
// the kill-cam follows once the view has been handed over.
void Gun::spawnBullet(bool& viewHandedOver) {
    platform::render::Camera* cam = NormalCamera.get();
    const platform::ui::Image* aim = simpleAim.get();
    follow::followChk = aim && aim->color == kPureGreen;

    // The rifle's own pose is the fallback; with NormalCamera the bullet starts at the screen
    // centre, so it leaves from where the player aims.
    glm::vec3 spawnPoint = transform().position();
    glm::quat spawnRotation = transform().rotation();
    glm::vec3 forward = transform().forward();
    if (cam) {
        // NOLINTBEGIN(bugprone-integer-division): the centre pixel
        const glm::vec3 centre(static_cast<float>(platform::Screen::width() / 2),
                               static_cast<float>(platform::Screen::height() / 2), 0.0f);
        // NOLINTEND(bugprone-integer-division)
        spawnPoint = cam->screenToWorldPoint(centre);
        spawnRotation = cam->transform().rotation();
        forward = cam->transform().forward();
    }
    platform::GameObject* created =
        engine().instantiate(*Bullets.get(), nullptr, &spawnPoint, &spawnRotation);
    const int r1 = platform::Random::range(-Spread, Spread);
    const int r2 = platform::Random::range(-Spread, Spread);
    const int r3 = platform::Random::range(-Spread, Spread);
    // Offset and spread are in thousandths of the unit forward vector: 5 at right angles to it
    // turns the shot by about 0.29 degrees.
    const glm::vec3 deviation((Offset.x + static_cast<float>(r1)) * 0.001f,
                              (Offset.y + static_cast<float>(r2)) * 0.001f, static_cast<float>(r3) * 0.001f);
    BulletFlight::faceAlong(created->transform(), forward + deviation);
    const platform::ObjectRef created_ref(created);
    if (!viewHandedOver) bullet = created_ref;

    if (follow::followChk && !viewHandedOver) {
        if (platform::render::Camera* fc = followCam.get()) {
            if (platform::GameObject* initial = followInitialPosition.get()) {
                fc->transform().setRotation(initial->transform().rotation());
            }
            fc->setEnabled(true);
        }
        if (platform::render::ParticleEffect* glow = fireGlow.get()) glow->play();
        // The view is handed over only while the player's camera is drawing. Otherwise the bullet
        // falls through to the delayed release at the end, and no second kill-cam routine starts.
        if (cam && cam->enabled()) {
            cam->setEnabled(false);
            if (platform::render::Camera* gc = gunCam.get()) gc->setEnabled(false);
            if (platform::GameObject* shown = firstGun.get()) shown->setActive(true);
            for (const platform::ObjectRef& part : gunHideParts) {
                if (platform::GameObject* p = part.get()) p->setActive(false);
            }
            // Nearly stops the game while the routine runs; onFrame leaves the time scale alone as
            // long as `bullet` refers to a live object.
            if (TimeManager* t = time.get()) t->DoSlowotion(0.01f, 300.0f);
            platform::render::Camera* fc = followCam.get();
            platform::GameObject* end = followCamEndPosition.get();
            if (fc && end)
                platform::tween::Tween::moveTo(fc->gameObject(), end->transform().position(), 0.045f);
            if (auto* cross = crossHairOwnUse.get()) cross->setEnabled(false);
            if (auto* marker = simpleAim.get()) marker->setEnabled(false);
            viewHandedOver = true;
            startRoutine(GunParts(), "GunParts");
            return;
        }
    }
    invoke("bulletOn", 0.01f, [created_ref] { Gun::switchOnFlight(created_ref); });
}

// ---- per frame ----------------------------------------------------------------

void Gun::onFrame() {
    // Slow motion belongs to the bullet in flight, so normal speed is restored only once that
    // bullet is gone and TimeManager permits it.
    if (!bullet && Time::timeScale() != 1.0f && TimeManager::mayRestore()) {
        if (TimeManager* t = time.get()) {
            t->DoSlowotion(1.0f, 1.0f);
        } else {
            TimeManager::restoreNormal();
        }
    }
    if (!Zooming) {
        if (platform::ui::Slider* slider = mainSlider.get()) slider->setValue(0.0f);
    }
    platform::render::Camera* cam = NormalCamera.get();
    FirstPersonLook* look = FPSmotor.get();
    if (HideGunWhileZooming && look && cam && cam->enabled()) look->HideGun(!Zooming);

    ClipPlayer* player = clipPlayer();
    if (!player || !Active) return;
    // Runs before the zoom is applied, because starting a reload clears Zooming and the rest of
    // this frame must already see that.
    advanceCycle(*player);

    if ((look = FPSmotor.get())) {
        // MouseSensitiveZoom is computed further down, so a new zoom step reaches the look input
        // one frame later.
        look->sensitivityX = look->sensitivityY = Zooming ? MouseSensitiveZoom : MouseSensitive;
        look->noise = Zooming;
    }
    if (Zooming) {
        if (!ZoomFOVLists.empty()) {
            const float target = ZoomFOVLists[static_cast<std::size_t>(
                std::clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1))];
            // Sensitivity shrinks with the field of view: with MouseSensitive 5, a target of 20
            // gives 20 * 0.08 = 1.6, and a target of 10 gives 0.8.
            MouseSensitiveZoom = target * (MouseSensitive * 0.16f / 10.0f);
            // Covers a tenth of the remaining gap each frame: from 60 toward 20 it goes 56, then
            // 52.4.
            if (cam) cam->setFieldOfView(towards(cam->fieldOfView(), target, 0.1f));
        }
    } else if (cam) {
        cam->setFieldOfView(towards(cam->fieldOfView(), fovTemp, 0.1f));
    }
    if (platform::audio::AudioSource* source = audiosource.get())
        source->pitch = std::max(Time::timeScale(), 0.5f);
}

void Gun::startReloadClip(ClipPlayer& player) {
    // Makes the reload pose the current clip, which state 4 checks to see whether the reload has
    // to be started again.
    player.setClip(ReloadPose);
    player.crossFade(ReloadPose, 0.5f, PlayMode::StopAll);
}

void Gun::advanceCycle(ClipPlayer& player) {
    FirstPersonLook* look = FPSmotor.get();
    // States: 0 ready, 1 cooling down after a shot, 2 working the bolt, 3 reload wanted, 4
    // reloading. One case runs per call, so a new state takes effect on the next frame.
    switch (gunState) {
        case 0:
            if (AmmoIn > 0) break;
            if (Clip <= 0) {
                gunState = 3;
                break;
            }
            player.setClip(BoltPose);
            player.crossFade(BoltPose, 0.5f, PlayMode::StopAll);
            gunState = 2;
            if (look && Zooming) {
                look->cameraRotationOffset = glm::vec3(0.0f, 0.0f, 20.0f);
                look->kick = 0.2f;
            }
            play(SoundBoltStart);
            // The round leaves the clip as the stroke begins but counts as chambered only when
            // state 2 passes kChamberedAt; until then AmmoIn is 0 and nothing can fire.
            --Clip;
            break;
        case 1:
            if (Time::time() >= static_cast<double>(cooldowntime) + CooldownTime) gunState = 0;
            break;
        case 2: {
            player.play();
            const double t = player.normalisedTime(BoltPose);
            // The pose stays past BoltTime for several frames; boltout keeps the shell from being
            // ejected on each of them. Shoot clears it again.
            if (t > BoltTime && !boltout) {
                EjectShell();
                boltout = true;
                if (look && Zooming) {
                    look->cameraRotationOffset = glm::vec3(0.0f, 0.0f, -5.0f);
                    look->kick = 0.1f;
                }
            }
            if (t > kChamberedAt) {
                gunState = 0;
                AmmoIn = 1;
                player.crossFade(IdlePose);
                play(SoundBoltEnd);
            }
            break;
        }
        case 3:
            if (player.hasClip(ReloadPose) && (AmmoPack > 0 || InfinityAmmo)) {
                startReloadClip(player);
                gunState = 4;
                Zooming = false;
                play(SoundReloadStart);
            } else {
                // Without ammunition or a reload clip the rifle returns to ready. If chamber and
                // clip are both empty, state 0 sends it back here, so the two alternate until
                // AmmoPack is filled.
                gunState = 0;
            }
            break;
        case 4:
            if (!player.hasClip(ReloadPose)) {
                gunState = 0;
                break;
            }
            if (player.clip() != ReloadPose) startReloadClip(player);
            // The reload counts as done at 80% of the pose; the idle cross-fade covers the rest.
            if (player.normalisedTime(ReloadPose) > 0.8) {
                // Only the clip is filled here. With an empty chamber, state 0 works the bolt next
                // and moves one round from Clip to AmmoIn.
                gunState = 0;
                if (InfinityAmmo) {
                    Clip = ClipSize;
                } else {
                    // With AmmoPack 7 and ClipSize 5, the first reload loads 5 and leaves 2, the
                    // next loads 2 and leaves 0.
                    Clip = std::min(AmmoPack, ClipSize);
                    AmmoPack = std::max(AmmoPack - Clip, 0);
                }
                if (Clip >= 1) {
                    player.crossFade(IdlePose);
                    play(SoundReloadEnd);
                }
            }
            break;
        default:
            break;
    }
}

void Gun::EjectShell() {
    const platform::GameObject* shell = Shell.get();
    const platform::GameObject* spawn = ShellSpawn.get();
    if (!shell || !spawn) return;
    const glm::vec3 position = spawn->transform().position();
    const glm::quat rotation = spawn->transform().rotation();
    platform::GameObject* ejected = engine().instantiate(*shell, nullptr, &position, &rotation);
    if (auto* body = ejected->getComponent<platform::physics::PhysicsBody>()) {
        body->addForce(spawn->transform().right() * 2.0f);
        body->addTorque(platform::Transform::toEuler(platform::Random::rotation()) * 10.0f);
    }
    // Shells are removed after 5 s so that they do not pile up in the scene.
    engine().destroy(ejected, 5.0f);
}

// ---- physics step: the sway -------------------------------------------------------

void Gun::onPhysicsStep() { sway(); }

void Gun::sway() {
    FirstPersonLook* look = FPSmotor.get();
    if (!look || !Active) return;
    // Half the player's speed picks the band: walking at 3 gives 1.5, the middle one, and boosting
    // to 4.2 gives 2.1, the fast one.
    const float speed = std::clamp(0.5f * glm::length(look->velocity()), 0.0f, 10.0f);
    float amplitude = 0.05f;
    float frequency = 0.0f;
    if (speed > 2.0f) {
        amplitude = 0.2f;
        frequency = 1.4f;
    } else if (speed >= 1.0f) {
        amplitude = 0.1f;
        frequency = 1.0f;
    }
    const float t = static_cast<float>(Time::time());
    // At rest the frequency is 0, so the sine is 0 and the cosine 1: a steady 0.015 above the rest
    // height. In the fast band the rifle swings 0.04 sideways and 0.06 up and down, the latter at
    // twice the rate.
    const glm::vec3 target(positionTemp.x + std::sin(frequency * t * 5.0f) * 0.2f * amplitude,
                           positionTemp.y + std::cos(frequency * t * 10.0f) * 0.3f * amplitude,
                           positionTemp.z);
    const float fixedStep = Time::fixedDeltaTime();
    const glm::vec3 local = transform().localPosition();
    // With a step of 0.02 s, 8% of the gap closes each time; the clamp keeps a long step from
    // overshooting.
    transform().setLocalPosition(local + (target - local) * std::clamp(4.0f * fixedStep, 0.0f, 1.0f));

    const glm::vec3 rest = platform::Transform::toEuler(rotationTemp);
    const glm::vec3 change = look->viewRotationChange();
    // The rifle leans by the view's last change and rolls 7 degrees at full sideways input, then
    // settles back once both are 0.
    const glm::quat wanted = platform::Transform::euler(
        glm::vec3(rest.x + change.x, rest.y + change.y, rest.z + 7.0f * look->moveInput().x));
    transform().setLocalRotation(
        glm::slerp(transform().localRotation(), wanted, std::clamp(3.0f * fixedStep, 0.0f, 1.0f)));
}
