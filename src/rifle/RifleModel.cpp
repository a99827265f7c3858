/*
 * Holds the table of default rifles and turns a RifleTraits into scene objects. buildRifleModel
 * makes the rifle's root, has buildRifleParts shape the "Model" child, adds the muzzle glow, clips
 * and sound source, then puts a Gun on the root and copies traits and sounds into it. The clips
 * find the parts by path, such as "Model/Bolt", so renaming a part here means changing the clips
 * too. Barrel and stock are placed from two fixed z positions, so they grow outward while the body
 * keeps its size.
 */
#include "rifle/RifleModel.h"

#include <cmath>
#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ClipPose.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "rifle/Gun.h"

using platform::GameObject;
using platform::anim::AnimationClip;
using platform::anim::ClipPose;
using platform::anim::WrapMode;
using platform::render::MeshFactory;
using platform::render::MeshRenderer;

namespace {
// Must match kGunLayerBit in RifleRig.cpp (bit 8), which decides which camera draws the rifle.
constexpr int kGunLayer = 8;
constexpr int kIgnoreRaycastLayer = 2;

// Half a sine wave: 0 at from, 1 midway, back to 0 at to and 0 outside, so a motion driven by it
// starts and ends at rest. bump(0.5, 0.15, 0.85) is sin(pi / 2) = 1. An empty span returns 0
// before the division is reached.
float bump(float t, float from, float to) {
    if (t <= from || t >= to) return 0.0f;
    return std::sin((t - from) / (to - from) * 3.14159265f);
}

// The body box runs from z = -0.125 to 0.225, so the barrel starts 0.05 inside it and the stock
// 0.025 inside it, which leaves no gap at the joints.
constexpr float kActionFront = 0.175f;
constexpr float kStockEnd = -0.1f;

GameObject* part(platform::Engine& engine, GameObject* parent, const char* name, const glm::vec3& size,
                 const glm::vec3& at, const glm::vec4& color, int layer) {
    GameObject* o = engine.createObject(name, parent);
    o->setLayer(layer);
    o->transform().setLocalPosition(at);
    o->addComponent<MeshRenderer>(MeshFactory::box(size, color),
                                  platform::render::Material::make(name, glm::vec4(1.0f)));
    return o;
}

// The curves take t as the share of the clip played, 0 to 1, so a longer clip stretches its motion
// without retuning. Every pose is the rest pose plus an offset, not a change to the current pose,
// so frames do not add up to a drift.
void addClips(platform::anim::ClipPlayer& player, const RifleTraits& traits) {
    player.addClip(AnimationClip("Idle", 1.0f, WrapMode::Loop, [](float, ClipPose& pose) {
        pose.setLocalRotation("Model", pose.restRotation("Model"));
        pose.setLocalPosition("Model/Bolt", pose.restPosition("Model/Bolt"));
    }));
    // The kick peaks halfway, 0.09 s in, with the muzzle 6 degrees up: a negative turn about x
    // raises the +z end.
    player.addClip(AnimationClip("Shoot", 0.18f, WrapMode::Once, [](float t, ClipPose& pose) {
        pose.setLocalRotation(
            "Model", pose.restRotation("Model") *
                         glm::angleAxis(glm::radians(-6.0f * bump(t, 0.0f, 1.0f)), glm::vec3(1, 0, 0)));
    }));
    player.addClip(
        AnimationClip("Bolt", traits.boltSeconds, WrapMode::ClampForever, [](float t, ClipPose& pose) {
            // The bolt stays shut for the first and last 15% of the clip and is 0.09 m back at the
            // middle, with the rifle rolled 8 degrees. ClampForever then holds t = 1, where bump
            // is 0, so the rifle waits in its rest pose.
            const float back = bump(t, 0.15f, 0.85f);
            pose.setLocalPosition("Model/Bolt",
                                  pose.restPosition("Model/Bolt") + glm::vec3(0, 0, -0.09f * back));
            pose.setLocalRotation("Model", pose.restRotation("Model") *
                                               glm::angleAxis(glm::radians(8.0f * back), glm::vec3(0, 0, 1)));
        }));
    player.addClip(
        AnimationClip("Reload", traits.reloadSeconds, WrapMode::ClampForever, [](float t, ClipPose& pose) {
            // The rifle dips through the whole clip, 25 degrees at the middle, while the magazine
            // is out only from 0.1 to 0.7, lowest at 0.4, so it is back in before the rifle comes
            // level.
            const float dip = bump(t, 0.0f, 1.0f);
            pose.setLocalRotation("Model", pose.restRotation("Model") *
                                               glm::angleAxis(glm::radians(25.0f * dip), glm::vec3(1, 0, 0)));
            pose.setLocalPosition("Model/Magazine", pose.restPosition("Model/Magazine") +
                                                        glm::vec3(0, -0.25f * bump(t, 0.1f, 0.7f), 0));
        }));
    player.setClip("Idle");
}
}  // namespace

std::vector<RifleTraits> defaultRifles() {
    // From the starter rifle to the armoury's best: longer reach and a
    // quicker bolt; two semi-automatics chamber the next round at the shot.
    // The damage each does is set with the animals' hit points (the scene's
    // balance table); here every rifle keeps the bullet's default.
    struct Row {
        const char* name;
        std::vector<float> zoom;
        bool semiAuto;
        float fireRate, cooldown, kick;
        int clip;
        float boltSeconds;
        glm::vec4 color;
        float barrel, stock, scope, scopeWidth, magazine;
    };
    // Rows are filled by position in the order of Row's members, and a row's place is the rifle's
    // number, so reordering them renumbers the rifles. The zoom lists start at 60, the field of
    // view buildRifleRig gives the main camera, which makes step 0 the unscoped view.
    const Row rows[] = {
        {"Hunter",
         {60, 30, 15, 7},
         false,
         0.2f,
         0.8f,
         10,
         30,
         0.86f,
         {0.30f, 0.22f, 0.15f, 1},
         0.55f,
         0.3f,
         0.28f,
         0.045f,
         0.09f},
        {"Ranger",
         {60, 28, 14, 6},
         false,
         0.2f,
         0.75f,
         9,
         30,
         0.84f,
         {0.24f, 0.26f, 0.2f, 1},
         0.6f,
         0.32f,
         0.3f,
         0.05f,
         0.1f},
        {"Tracker",
         {60, 32, 16},
         true,
         0.35f,
         0.5f,
         6,
         10,
         0.3f,
         {0.18f, 0.18f, 0.2f, 1},
         0.42f,
         0.26f,
         0.2f,
         0.04f,
         0.13f},
        {"Marksman",
         {60, 25, 12, 5},
         false,
         0.2f,
         0.85f,
         12,
         30,
         0.82f,
         {0.36f, 0.3f, 0.22f, 1},
         0.68f,
         0.34f,
         0.34f,
         0.055f,
         0.08f},
        {"Predator",
         {60, 26, 13, 6},
         true,
         0.3f,
         0.5f,
         7,
         15,
         0.3f,
         {0.15f, 0.2f, 0.16f, 1},
         0.5f,
         0.3f,
         0.26f,
         0.05f,
         0.14f},
        {"Vantage",
         {60, 20, 10, 4, 2.5f},
         false,
         0.2f,
         1.0f,
         14,
         30,
         0.78f,
         {0.12f, 0.12f, 0.13f, 1},
         0.78f,
         0.36f,
         0.4f,
         0.065f,
         0.1f},
    };
    std::vector<RifleTraits> rifles;
    for (const Row& row : rows) {
        // Starts from the RifleTraits defaults, so what Row lacks (damage, boltTime,
        // reloadSeconds, bulletNum, spread, mouseSensitive) is the same for all the rifles.
        RifleTraits r;
        r.name = row.name;
        r.zoomFOVs = row.zoom;
        r.semiAuto = row.semiAuto;
        r.fireRate = row.fireRate;
        r.cooldownTime = row.cooldown;
        r.kickPower = row.kick;
        r.clipSize = row.clip;
        r.boltSeconds = row.boltSeconds;
        r.color = row.color;
        r.barrelLength = row.barrel;
        r.stockLength = row.stock;
        r.scopeLength = row.scope;
        r.scopeWidth = row.scopeWidth;
        r.magazineDepth = row.magazine;
        rifles.push_back(r);
    }
    return rifles;
}

float shotInterval(const RifleTraits& traits) {
    // Tracker, a semi-automatic, gives its fireRate of 0.35 s; Hunter gives 0.8 s plus the
    // kChamberedAt share of its 0.86 s bolt clip.
    return traits.semiAuto ? traits.fireRate
                           : traits.cooldownTime + static_cast<float>(Gun::kChamberedAt) * traits.boltSeconds;
}

// Shares y = 0.02 and kActionFront with the barrel in buildRifleParts; change them together or the
// flash leaves the barrel. For Hunter z is 0.175 + 0.55 = 0.725.
glm::vec3 muzzlePoint(const RifleTraits& traits) { return {0.0f, 0.02f, kActionFront + traits.barrelLength}; }

void buildRifleParts(platform::Engine& engine, GameObject& model, const RifleTraits& traits, int layer) {
    const glm::vec4 metal{0.1f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 optics{0.08f, 0.08f, 0.09f, 1.0f};
    const glm::vec4 plate = traits.color * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f);
    // Round parts lie along z: the cylinder's own axis is y.
    const glm::quat alongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    const auto round = [&](const char* name, float radius, float length, const glm::vec3& at,
                           const glm::vec4& color) {
        GameObject* o = engine.createObject(name, &model);
        o->setLayer(layer);
        o->transform().setLocalPosition(at);
        o->transform().setLocalRotation(alongZ);
        o->addComponent<MeshRenderer>(MeshFactory::cylinder(radius, length, 10, color),
                                      platform::render::Material::make(name, glm::vec4(1.0f)));
    };
    // Hunter's stock runs 0.3 back from -0.1, so its middle is at -0.25 and the butt plate sits at
    // -0.4.
    const float stockMiddle = kStockEnd - traits.stockLength * 0.5f;
    part(engine, &model, "Stock", {0.06f, 0.1f, traits.stockLength}, {0, -0.02f, stockMiddle}, traits.color,
         layer);
    part(engine, &model, "ButtPlate", {0.064f, 0.11f, 0.02f}, {0, -0.02f, kStockEnd - traits.stockLength},
         plate, layer);
    part(engine, &model, "Body", {0.06f, 0.07f, 0.35f}, {0, 0, 0.05f}, traits.color, layer);
    part(engine, &model, "Grip", {0.045f, 0.09f, 0.05f}, {0, -0.07f, -0.09f}, traits.color, layer);
    part(engine, &model, "TriggerGuard", {0.02f, 0.02f, 0.08f}, {0, -0.045f, -0.03f}, metal, layer);
    round("Barrel", 0.0125f, traits.barrelLength, {0, 0.02f, kActionFront + traits.barrelLength * 0.5f},
          metal);
    // The axis rises with the scope's width so that a thicker tube still clears the body, whose
    // top is at 0.035. For a width of 0.045 the axis is at 0.08 and the tube's underside at
    // 0.0575.
    const float scopeHeight = 0.035f + traits.scopeWidth;
    round("Scope", traits.scopeWidth * 0.5f, traits.scopeLength, {0, scopeHeight, 0.08f}, optics);
    round("ScopeBell", traits.scopeWidth * 0.68f, traits.scopeLength * 0.22f,
          {0, scopeHeight, 0.08f + traits.scopeLength * 0.42f}, optics);
    part(engine, &model, "ScopeMount", {0.02f, scopeHeight - 0.03f, 0.12f},
         {0, 0.03f + (scopeHeight - 0.03f) * 0.5f, 0.08f}, metal, layer);
    part(engine, &model, "Bolt", {0.02f, 0.02f, 0.08f}, {0.04f, 0.03f, 0.0f}, {0.6f, 0.6f, 0.62f, 1.0f},
         layer);
    // The centre drops by half the depth, so the magazine's top stays at -0.025, just inside the
    // body, and a deeper one grows downward only.
    part(engine, &model, "Magazine", {0.04f, traits.magazineDepth, 0.07f},
         {0, -0.025f - traits.magazineDepth * 0.5f, 0.06f}, {0.12f, 0.12f, 0.12f, 1.0f}, layer);
}

glm::vec3 rifleRestPosition() { return {0.22f, -0.2f, 0.45f}; }

Gun* buildRifleModel(platform::Engine& engine, GameObject* parent, const RifleTraits& traits) {
    GameObject* rifle = engine.createObject(traits.name, parent);
    rifle->setLayer(kGunLayer);
    rifle->transform().setLocalPosition(rifleRestPosition());

    // The clips move "Model" and leave the root still, so "ShellSpawn" and "FireGlow", which hang
    // on the root, do not swing with the kick or the reload.
    GameObject* model = engine.createObject("Model", rifle);
    model->setLayer(kGunLayer);
    buildRifleParts(engine, *model, traits, kGunLayer);

    GameObject* shellSpawn = engine.createObject("ShellSpawn", rifle);
    shellSpawn->transform().setLocalPosition(glm::vec3(0.05f, 0.04f, 0.0f));
    GameObject* glowObject = engine.createObject("FireGlow", rifle);
    glowObject->transform().setLocalPosition(muzzlePoint(traits) + glm::vec3(0, 0, 0.025f));
    auto* glow = glowObject->addComponent<platform::render::ParticleEffect>();
    // A short flash of small sparks: at a follow shot it plays in deep slow
    // motion, in front of the kill-cam.
    glow->playOnEnable = false;
    glow->duration = 0.05f;
    // One burst of 12 particles at time 0; with the steady rate at 0 nothing follows it.
    glow->bursts = {{0.0f, 12}};
    glow->rateOverTime = 0.0f;
    glow->lifetime = glm::vec2(0.02f, 0.05f);
    glow->speed = glm::vec2(2.0f, 5.0f);
    glow->coneAngle = 15.0f;
    glow->startSize = 0.05f;
    glow->endSize = 0.01f;

    auto* player = rifle->addComponent<platform::anim::ClipPlayer>();
    addClips(*player, traits);
    rifle->addComponent<platform::audio::AudioSource>();

    Gun* gun = rifle->addComponent<Gun>();
    const platform::audio::SoundBank& bank = platform::audio::SoundBank::shared();
    gun->SoundGunFire = bank.clip("shot");
    gun->SoundBoltStart = bank.clip("bolt");
    gun->SoundBoltEnd = bank.clip("bolt");
    gun->SoundReloadStart = bank.clip("reload");
    gun->SoundReloadEnd = bank.clip("reload");
    gun->ZoomFOVLists = traits.zoomFOVs;
    gun->FireRate = traits.fireRate;
    gun->KickPower = traits.kickPower;
    gun->CooldownTime = traits.cooldownTime;
    // boltTime is separate from boltSeconds, which sets the length of the "Bolt" clip; changing
    // one does not change the other.
    gun->BoltTime = traits.boltTime;
    gun->SemiAuto = traits.semiAuto;
    // The magazine starts full. The traits' damage is not copied to the Gun: it belongs to the
    // bullet, and buildRifleRig sets it there.
    gun->Clip = gun->ClipSize = traits.clipSize;
    gun->BulletNum = traits.bulletNum;
    gun->Spread = traits.spread;
    gun->MouseSensitive = traits.mouseSensitive;
    gun->ShellSpawn = shellSpawn;
    gun->fireGlow = glow;
    return gun;
}

GameObject* buildShellTemplate(platform::Engine& engine) {
    GameObject* shell = engine.createTemplate("Shell");
    shell->setLayer(kIgnoreRaycastLayer);
    shell->addComponent<MeshRenderer>(
        MeshFactory::cylinder(0.006f, 0.05f, 8, glm::vec4(0.8f, 0.65f, 0.2f, 1.0f)),
        platform::render::Material::make("Shell"));
    // The box encloses the cylinder: 0.012 is twice the radius of 0.006, and the length of 0.05
    // lies along y, the cylinder's own axis.
    shell->addComponent<platform::physics::BoxCollider>(glm::vec3(0.012f, 0.05f, 0.012f));
    auto* body = shell->addComponent<platform::physics::PhysicsBody>();
    body->setMass(0.02f);
    return shell;
}
