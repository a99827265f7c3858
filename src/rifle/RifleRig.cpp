/*
 * Assembles a playable rifle set-up from RifleRig::Settings: HUD, time manager, bullet detector, a
 * player with cameras, one Gun per entry of settings.rifles and the components that drive them.
 * buildRifleRig works in dependency order, since later objects take pointers to earlier ones: HUD,
 * time manager and cameras come before the rifles that are wired to them. The rifles share the
 * cameras, scope, aim marker, zoom slider and time manager, but each has its own display copy for
 * the kill-cam. The returned RifleRig hands the caller pointers to what was made.
 */
#include "rifle/RifleRig.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchControlRig.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/BulletCamera.h"
#include "rifle/BulletFlight.h"
#include "rifle/BulletFollower.h"
#include "rifle/BulletTemplate.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "rifle/RifleHud.h"
#include "rifle/RigInput.h"
#include "rifle/ScopeOverlay.h"
#include "rifle/SmoothFollow.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/camRAy.h"
#include "rifle/follow.h"

using platform::GameObject;
using platform::render::Camera;
using platform::ui::UiRect;

namespace {
// The bit of kGunLayer (8) in RifleModel.cpp; the main camera masks it out and the gun camera
// draws nothing else.
constexpr std::uint32_t kGunLayerBit = 1u << 8;
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

template <class T>
T* widget(platform::Engine& engine, GameObject* parent, const char* name, glm::vec2 anchor,
          glm::vec2 position, glm::vec2 size) {
    GameObject* o = engine.createObject(name, parent);
    o->addComponent<UiRect>()->place(anchor, position, size);
    return o->addComponent<T>();
}

// The aim marker pulses while it rests on a hit zone: a looping clip whose
// events swell and settle the marker's rectangle.
void addMarkerPulse(platform::ui::Image& marker) {
    using platform::anim::AnimationClip;
    // The clip poses nothing; its two events do the work. Their times are shares of the 0.6 s
    // loop, so the marker grows to 24 at 0.15 s and returns to 18, the size buildHud gives it, at
    // 0.45 s.
    AnimationClip pulse("AimPulse", 0.6f, platform::anim::WrapMode::Loop,
                        [](float, platform::anim::ClipPose&) {});
    const auto size = [](float side) {
        return [side](GameObject& o) {
            if (auto* rect = o.getComponent<UiRect>()) rect->sizeDelta = glm::vec2(side);
        };
    };
    pulse.addEvent(0.25f, size(24.0f));
    pulse.addEvent(0.75f, size(18.0f));
    auto* machine = marker.gameObject().addComponent<platform::anim::AnimatorController>();
    machine->addState("Pulse", std::move(pulse));
    // Starts off, so the marker keeps its plain size until the pulse is switched on.
    machine->setEnabled(false);
}

void buildHud(platform::Engine& engine, RifleRig& rig) {
    // Below the level's panels, which cover it when they are up.
    GameObject* hud = engine.createObject("HUD");
    hud->addComponent<platform::ui::Canvas>()->sortOrder = -1;
    hud->addComponent<UiRect>()->stretch();

    rig.simpleAim = widget<platform::ui::Image>(engine, hud, "SimpleAim", {0.5f, 0.5f}, {0, 0}, {18, 18});
    rig.simpleAim->color = kRed;
    rig.simpleAim->raycastTarget = false;
    addMarkerPulse(*rig.simpleAim);
    rig.crossHair = ScopeOverlay::build(engine, *hud);
    rig.zoomSlider = RifleHud::build(engine, *hud)->zoomSlider.get();

    rig.distanceText = widget<platform::ui::Text>(engine, hud, "Distance", {0.5f, 0.5f}, {0, 40}, {200, 30});
    rig.distanceText->setEnabled(false);
    rig.zoneText =
        widget<platform::ui::Text>(engine, hud, "BodyDetection", {0.5f, 0.5f}, {0, -40}, {200, 30});
    rig.zoneText->setEnabled(false);
}

// Each object carries its own layer, so the whole tree is walked; a part left on the gun-view
// layer would stay invisible to the main camera.
void setLayerOfTree(GameObject& root, int layer) {
    root.setLayer(layer);
    for (std::size_t i = 0; i < root.transform().childCount(); ++i)
        setLayerOfTree(root.transform().child(i).gameObject(), layer);
}

// The rifle as the kill-cam shows it in the player's hands: a copy of the
// gun-view model where the rifle sits, on the world's layer (the gun-view
// layer is drawn over the scene by the gun camera alone).
GameObject* displayRifle(platform::Engine& engine, GameObject& head, const Gun& gun) {
    // Copies only the "Model" child, so the copy has no Gun, sound source or clip player of its
    // own. The rifle must already have that child, as buildRifleModel gives it. The copy uses the
    // same rest position as the real rifle, so the two match when one replaces the other.
    GameObject* shown = engine.createObject("DisplayRifle " + gun.gameObject().name(), &head);
    shown->transform().setLocalPosition(rifleRestPosition());
    engine.instantiate(gun.transform().find("Model")->gameObject(), shown);
    setLayerOfTree(*shown, 0);
    shown->setActive(false);
    return shown;
}

Camera* camera(platform::Engine& engine, GameObject* parent, const char* name, float fov) {
    GameObject* o = engine.createObject(name, parent);
    Camera* c = o->addComponent<Camera>();
    c->setFieldOfView(fov);
    return c;
}
}  // namespace

RifleRig buildRifleRig(platform::Engine& engine, const RifleRig::Settings& settings) {
    RifleRig rig;
    rig.bulletTemplate = settings.bulletTemplate ? settings.bulletTemplate : buildBulletTemplate(engine);
    rig.shellTemplate = buildShellTemplate(engine);
    buildHud(engine, rig);

    GameObject* timeObject = engine.createObject("TimeManager");
    rig.timeManager = timeObject->addComponent<TimeManager>();
    GameObject* detectorObject = engine.createObject("bulletDetector");
    rig.detector = detectorObject->addComponent<bulletDetector>();
    rig.detector->time = rig.timeManager;
    rig.detector->ActionPresets = detectorObject->addComponent<follow>();

    GameObject* player = engine.createObject("Player");
    player->setTag("Player");
    player->transform().setPosition(settings.position);
    player->transform().setEulerAngles(glm::vec3(0.0f, settings.yaw, 0.0f));
    rig.player = player;
    if (settings.mover) {
        auto* mover = player->addComponent<platform::physics::CapsuleMover>();
        // The centre is half the height, so the capsule stands from the player's origin, at the
        // feet, up to 1.8 m.
        mover->setHeight(1.8f);
        mover->setRadius(0.35f);
        mover->setCentre(glm::vec3(0.0f, 0.9f, 0.0f));
    }

    rig.mainCamera = camera(engine, player, "FPSCamera", 60.0f);
    GameObject* head = &rig.mainCamera->gameObject();
    head->setTag("MainCamera");
    head->transform().setLocalPosition(glm::vec3(0.0f, settings.eyeHeight, 0.0f));
    rig.mainCamera->setCullingMask(~kGunLayerBit);
    rig.mainCamera->setNearClipPlane(0.1f);
    rig.mainCamera->setFarClipPlane(2500.0f);
    // The HUD was built before there was a camera, so the overlay gets its eye only now.
    if (auto* scope = rig.crossHair ? rig.crossHair->gameObject().getComponent<ScopeOverlay>() : nullptr)
        scope->eye = rig.mainCamera;

    rig.gunCamera = camera(engine, head, "GunCamera", 50.0f);
    rig.gunCamera->setCullingMask(kGunLayerBit);
    // Clearing depth alone keeps the main camera's picture and lets the rifle draw over it, even
    // with a wall nearer than the muzzle. The depth of 1 makes this camera draw after the main
    // one.
    rig.gunCamera->setClearFlags(platform::render::CameraClear::DepthOnly);
    rig.gunCamera->setDepth(1.0f);
    rig.gunCamera->setNearClipPlane(0.01f);

    rig.followCamera = camera(engine, head, "FollowCamera", 50.0f);
    rig.followCamera->setDepth(2.0f);
    rig.followCamera->setNearClipPlane(0.02f);
    rig.followCamera->setFarClipPlane(2500.0f);
    // The home pose, behind and to the left of the eye. The yaw turns it inward: its line of sight
    // crosses the head's own axis 0.545 / tan(27.055 degrees) = 1.07 m further on, just in front
    // of the eye.
    rig.followCamera->transform().setLocalPosition(glm::vec3(-0.545f, 0.07f, -0.982f));
    rig.followCamera->transform().setLocalEulerAngles(glm::vec3(0.0f, 27.055f, 0.0f));
    // Off until a follow shot needs it, as its depth of 2 would put it over the player's view.
    rig.followCamera->setEnabled(false);
    // The chase rides close behind the bullet and keeps up at once, even in
    // the slow motion that scales its damping down.
    rig.smoothFollow = rig.followCamera->gameObject().addComponent<SmoothFollow>();
    rig.smoothFollow->distance = 0.35f;
    rig.smoothFollow->height = 0.06f;
    rig.smoothFollow->heightDamping = 600.0f;
    rig.smoothFollow->rotationDamping = 600.0f;
    rig.smoothFollow->setEnabled(false);
    // At a follow shot the camera looks over the shoulder down the line of
    // fire, the rifle below on the right, and glides to a point just behind
    // the eye where the bullet starts. Turned onto the bullet from there it
    // rides behind it, looking toward the animal the shot is aimed at.
    GameObject* followInitial = engine.createObject("FollowInitialPosition", head);
    followInitial->transform().setLocalEulerAngles(glm::vec3(3.0f, 8.0f, 0.0f));
    GameObject* followEnd = engine.createObject("FollowCamEndPosition", head);
    followEnd->transform().setLocalPosition(glm::vec3(0.1f, 0.08f, -0.7f));

    rig.aimRay = head->addComponent<camRAy>();
    rig.aimRay->simpleAim = rig.simpleAim;
    rig.aimRay->showDistance = rig.distanceText;
    rig.aimRay->BodyDetectiontext = rig.zoneText;

    GameObject* handlerObject = engine.createObject("GunHanddle", head);
    for (const RifleTraits& traits : settings.rifles) {
        Gun* gun = buildRifleModel(engine, handlerObject, traits);
        // Each rifle fires bullets of its own damage.
        platform::GameObject* bullets = rig.bulletTemplate;
        // Damage sits on the bullet template, so a rifle that differs gets its own template
        // instead of changing the shared one for the others. If the shared template does 10, a
        // rifle of 10 uses it and one of 25 gets a separate one. A template with no BulletFlight
        // is shared by all the rifles, and the traits' damage then has no effect.
        if (auto* flight = bullets->getComponent<BulletFlight>(); flight && flight->Damage != traits.damage) {
            // A caller's template is copied so that its other settings carry over. The copy goes
            // below a new template object, so it too serves as a template and not as a bullet in
            // the scene.
            bullets = settings.bulletTemplate
                          ? engine.instantiate(*settings.bulletTemplate, engine.createTemplate("Bullets"))
                          : buildBulletTemplate(engine);
            bullets->getComponent<BulletFlight>()->Damage = traits.damage;
        }
        gun->Bullets = bullets;
        gun->Shell = rig.shellTemplate;
        gun->NormalCamera = rig.mainCamera;
        gun->followCam = rig.followCamera;
        gun->gunCam = rig.gunCamera;
        gun->crossHairOwnUse = rig.crossHair;
        gun->simpleAim = rig.simpleAim;
        gun->mainSlider = rig.zoomSlider;
        gun->firstGun = displayRifle(engine, *head, *gun);
        // rig.firstGun is the first rifle's display copy; later rifles keep theirs in
        // gun->firstGun.
        if (!rig.firstGun) rig.firstGun = gun->firstGun.get();
        // Hiding "Model" instead of the rifle's root leaves the Gun, its sound source and the
        // muzzle glow active while the rifle is out of sight.
        gun->gunHideParts = {platform::ObjectRef(&gun->transform().find("Model")->gameObject())};
        gun->time = rig.timeManager;
        gun->followCamEndPosition = followEnd;
        gun->followInitialPosition = followInitial;
        rig.guns.push_back(gun);
    }
    // Added after the loop, when the rifles are already children of its object.
    rig.handler = handlerObject->addComponent<GunHanddle>();
    rig.handler->FPScamera = rig.mainCamera;
    rig.handler->mainSlider = rig.zoomSlider;

    rig.look = player->addComponent<FirstPersonLook>();
    rig.look->head = head;
    rig.look->gunCamera = rig.gunCamera;
    auto* input = player->addComponent<RigInput>();
    input->handler = rig.handler;
    input->look = rig.look;
    if (settings.bulletCamera) {
        GameObject* cameraObject = engine.createObject("BulletCamera");
        Camera* view = cameraObject->addComponent<Camera>();
        view->setFieldOfView(50.0f);
        // Depths order the views: gun 1, follow 2, bullet 3, so this one is drawn over the others.
        view->setDepth(3.0f);
        view->setNearClipPlane(0.05f);
        view->setFarClipPlane(2500.0f);
        rig.bulletFollower = cameraObject->addComponent<BulletFollower>();
        rig.bulletCamera = cameraObject->addComponent<BulletCamera>();
        rig.bulletCamera->presets = {rig.bulletFollower};
    }
    if (settings.touchRig) platform::input::TouchControlRig::create(engine);
    return rig;
}
