/*
 * Assembles templates of animals from a kind's body plan, size and temperament, to be copied
 * later. Each living root first gets its model, whose rig then carries the hit zones, and after
 * that its movement, sound, hit points and behaviour. Dead bodies are separate templates made from
 * the living model's renderer, so the living model has to be built before them. Their place in
 * DamageManager's deadbody list carries meaning and follows kDeadVariants. The aggressive form is
 * built by one function for both callers: buildKit hands it the passive animal's bodies and
 * meshes, while buildAggressive hands it none and it makes its own.
 */
#include "scenes/animals/AnimalTemplates.h"

#include <algorithm>
#include <string>

#include "hunt/DamageManager.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/GroundFollower.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/HuntBalance.h"
#include "scenes/animals/AnimalBodyPlans.h"
#include "scenes/animals/AnimalClips.h"
#include "scenes/animals/AnimalModel.h"
#include "scenes/animals/AnimalModelParts.h"
#include "scenes/animals/AnimalTemperament.h"
#include "scenes/animals/AnimalZones.h"
#include "wildlife/AnimalAIDamage.h"
#include "wildlife/AnimalAIHealth.h"
#include "wildlife/AnimaldieSound.h"
#include "wildlife/ChangeAi.h"
#include "wildlife/ChargerClaim.h"
#include "wildlife/CheckAIWorking.h"
#include "wildlife/DestroyObject.h"
#include "wildlife/Enemy.h"
#include "wildlife/PrisonDogcontroller.h"
#include "wildlife/damageGiver.h"
#include "wildlife/dinoDie.h"

namespace {

using platform::GameObject;

// How one dead body falls: side and seconds go straight into the death clip. The index in
// kDeadVariants is the index in deadbody, so reordering the table changes which fall a killing hit
// shows.
struct DeadVariant {
    float side;
    float seconds;
};
// Body shot, the other side, and a vital hit that drops the animal at once.
constexpr DeadVariant kDeadVariants[AnimalTemplates::kDeadBodies] = {
    {-1.0f, 1.4f}, {1.0f, 1.4f}, {1.0f, 0.8f}};

// Builds the template that replaces a killed animal, with living passed to the model builder so
// that it can reuse that renderer's meshes. variant indexes kDeadVariants directly and must lie in
// 0 to kDeadBodies - 1. It also ends the template's name, as in " Dead 2".
GameObject* deadBody(platform::Engine& engine, const AnimalInfo& info, const AnimalBodyPlan& plan,
                     const platform::render::SkinnedMeshRenderer& living, int variant) {
    GameObject* root =
        engine.createTemplate(std::string(animalKindName(info.kind)) + " Dead " + std::to_string(variant));
    AnimalModel::build(*root, plan, info.size, &living);
    const DeadVariant v = kDeadVariants[variant];
    auto* clips = root->addComponent<platform::anim::ClipPlayer>();
    // The clip's name and the component go together in each branch: dinoDie works with "Death",
    // DestroyObject with "deer_died". Autoplay is turned off for dinosaurs only; the mammal's clip
    // player keeps its default.
    if (info.dinosaur) {
        clips->addClip(AnimalClips::death(plan, info.size, "Death", v.side, v.seconds));
        clips->setPlayAutomatically(false);
        root->addComponent<dinoDie>();
    } else {
        clips->addClip(AnimalClips::death(plan, info.size, "deer_died", v.side, v.seconds));
        root->addComponent<DestroyObject>()->animationSpeed = 1.0f;
    }
    auto* voice = root->addComponent<platform::audio::AudioSource>();
    voice->spatialBlend = 1.0f;
    // The distance grows with the animal but never falls under 2: size 0.8 gives 2, size 3 gives
    // 6.
    voice->minDistance = std::max(2.0f, info.size * 2.0f);
    root->addComponent<AnimaldieSound>()->deadSound =
        platform::audio::SoundBank::shared().clip(info.deathSound);
    return root;
}

// Ground to the top of the back.
float bodyHeight(const AnimalBodyPlan& plan, float size) {
    // Half the torso's thickness is added to its height above the ground, then the sum is scaled.
    // A torso at 1.0 and 0.6 thick, at size 1.5, gives (1.0 + 0.3) * 1.5 = 1.95.
    return (plan.torsoHeight() + plan.torso.y * 0.5f) * size;
}

// The capsule's radius, also the agent's: about the torso's half width.
float bodyRadius(const AnimalBodyPlan& plan, float size) {
    // The cap at 0.45 of the height keeps the diameter within 0.9 of it, so that a broad, low
    // animal still gets an upright capsule. A torso 1.0 wide at size 1 asks for 0.55, but a height
    // of 1.0 brings it down to 0.45.
    return std::min(plan.torso.x * 0.55f * size, bodyHeight(plan, size) * 0.45f);
}

// Gives build's wandering animal its capsule. The kit and aggressive forms move by agent instead
// and carry no CapsuleMover.
void mover(GameObject& root, const AnimalBodyPlan& plan, float size) {
    auto* capsule = root.addComponent<platform::physics::CapsuleMover>();
    const float height = bodyHeight(plan, size);
    capsule->setHeight(height);
    capsule->setRadius(bodyRadius(plan, size));
    // The step follows the shorter pair of legs: 0.5 at size 1 gives 0.15. The clamp keeps tiny
    // animals able to step 0.05 and stops giants at 1.0.
    capsule->setStepOffset(std::clamp(0.3f * std::min(plan.hindLeg, plan.frontLeg) * size, 0.05f, 1.0f));
    // Size 1 gives 0.02. The skin has to be set before the centre below, which reads it back.
    capsule->setSkinWidth(std::clamp(0.02f * size, 0.01f, 0.1f));
    // The mover keeps the capsule a skin above the ground: its bottom sits a
    // skin above the feet, so that the feet touch the ground.
    capsule->setCentre(glm::vec3(0.0f, height * 0.5f + capsule->skinWidth(), 0.0f));
}

// Adds a positional source for the named sound. With onEnable the sound plays when a copy is
// enabled; without it, something else has to start it.
void voice(GameObject& root, const AnimalInfo& info, std::string_view sound, bool onEnable) {
    auto* call =
        root.addComponent<platform::audio::AudioSource>(platform::audio::SoundBank::shared().clip(sound));
    call->spatialBlend = 1.0f;
    call->minDistance = std::max(2.0f, info.size * 2.0f);
    call->playOnEnable = onEnable;
}

// Hit points depend on the kind alone, so the passive and the aggressive form have the same
// number. The deadbody list is left empty for the caller to fill.
DamageManager* health(GameObject& root, const AnimalInfo& info) {
    auto* h = root.addComponent<DamageManager>();
    h->hp = HuntBalance::hitPoints(info.kind);
    h->Score = info.score;
    return h;
}

// Sets up walking on the navigation mesh, with a GroundFollower to fit the feet to the given
// ground layers. The passive kit animal passes its walk speed, the aggressive form its run speed.
void agent(GameObject& root, const AnimalBodyPlan& plan, float size, float speed, int groundLayers) {
    auto* a = root.addComponent<platform::nav::NavAgent>();
    // Only the radius is capped: a body radius of 2.6 becomes 2.0, while the agent's height stays
    // that of the body.
    a->setRadius(std::min(bodyRadius(plan, size), 2.0f));
    a->setHeight(bodyHeight(plan, size));
    a->setSpeed(speed);
    a->setAcceleration(14.0f);
    a->setAngularSpeed(240.0f);
    root.addComponent<platform::ai::GroundFollower>()->groundLayers = groundLayers;
}

// The kit's settings for the kind as it is spawned.
platform::ai::AnimalAISettings kitSettings(const AnimalInfo& info, const AnimalTemperament& t,
                                           const AnimalTemplates::KitOptions& options) {
    platform::ai::AnimalAISettings s;
    // The same number that health() puts in DamageManager, so both tallies start equal.
    s.startingHealth = static_cast<float>(HuntBalance::hitPoints(info.kind));
    s.aggression = t.aggression;
    s.walkSpeed = t.walkSpeed;
    s.runSpeed = t.runSpeed;
    s.sightRadius = t.sightRadius;
    // A shot carries over the whole valley to a bold animal; a grazer only
    // heeds one fired close by (the hit it sees is what sends it off).
    s.hearingRadius = t.aggression >= platform::ai::kBold ? 320.0f : 60.0f;
    // The herd is the bare name of the kind, not the template's name, so a Hunter form shares the
    // passive animals' herd although its template is called "Aggressive".
    s.herd = std::string(animalKindName(info.kind));
    s.herdRadius = 35.0f;
    s.fleeDistance = 35.0f;
    s.fleeTime = 4.0f;
    s.wanderRadius = 22.0f;
    // A flight ends near where it grazes, in sight of the vantage point.
    s.roamRadius = 45.0f;
    s.minGrazeTime = 4.0f;
    s.maxGrazeTime = 10.0f;
    s.rangeCentre = options.rangeCentre;
    s.rangeRadius = options.rangeRadius;
    s.chargeDistance = options.chargeDistance;
    s.chargeArc = options.chargeArc;
    s.alertClip = "Alert";
    // The clips from kitClips include no death clip: the fall is played by the dead-body
    // templates.
    s.deathClip.clear();
    s.alertSound = platform::audio::SoundBank::shared().clip(t.alertSound);
    s.attackAudio = platform::audio::SoundBank::shared().clip("bite");
    return s;
}

// The clip set shared by the passive kit animal and the Hunter form. The "Alert" clip is the one
// that kitSettings names as alertClip.
void kitClips(GameObject& root, const AnimalBodyPlan& plan, float size) {
    auto* clips = root.addComponent<platform::anim::ClipPlayer>();
    clips->addClip(AnimalClips::idle(plan, size));
    clips->addClip(AnimalClips::walk(plan, size));
    clips->addClip(AnimalClips::run(plan, size));
    clips->addClip(AnimalClips::alert(plan, size));
    clips->addClip(AnimalClips::attack(plan, size));
}

// How far in front of the feet the head reaches, at rest (the template's root
// stands at the origin, unturned).
float headReach(const AnimalRig& rig, const AnimalBodyPlan& plan, float size) {
    // The point is in world space, which equals the root's space only while the root stands at the
    // origin unturned. Dropping the height leaves the distance along the ground: a front at (0,
    // 1.8, 2.4) gives 2.4.
    const glm::vec3 front = rig.skull->transform().transformPoint({0.0f, 0.0f, plan.head.z * size});
    return std::hypot(front.x, front.z);
}

// Declared here because buildKit calls it before its definition further down. An empty bodies list
// makes it build its own dead bodies, and a null like leaves the model without a renderer to share
// meshes with.
GameObject* aggressiveForm(platform::Engine& engine, AnimalKind kind,
                           const AnimalTemplates::KitOptions& options,
                           const std::vector<platform::ObjectRef>& bodies,
                           const platform::render::SkinnedMeshRenderer* like);

}  // namespace

// Builds the passive animal first and, for a kind with an aggressive form, that form's template
// too. ChangeAi keeps the second template as the model to turn into.
GameObject* AnimalTemplates::buildKit(platform::Engine& engine, AnimalKind kind, const KitOptions& options) {
    const AnimalInfo& info = animalInfo(kind);
    const AnimalTemperament& t = temperamentOf(kind);
    const AnimalBodyPlan plan = AnimalBodyPlans::of(kind);
    GameObject* root = engine.createTemplate(std::string(animalKindName(info.kind)));
    root->setLayer(kMoverLayer);
    const AnimalRig rig = AnimalModel::build(*root, plan, info.size);
    AnimalZones::build(rig, plan, info.size);
    kitClips(*root, plan, info.size);
    agent(*root, plan, info.size, t.walkSpeed, options.groundLayers);
    root->addComponent<platform::ai::AnimalAI>()->settings = kitSettings(info, t, options);
    voice(*root, info, info.callSound, true);
    DamageManager* h = health(*root, info);
    const auto* living = rig.model->getComponent<platform::render::SkinnedMeshRenderer>();
    // The index runs upwards because the killing hit picks a body by its place in the list. This
    // must come before the aggressive form is built, which copies the filled list.
    for (int i = 0; i < kDeadBodies; ++i) h->deadbody.emplace_back(deadBody(engine, info, plan, *living, i));
    root->addComponent<AnimalAIHealth>();
    root->addComponent<AnimalAIDamage>();
    root->addComponent<CheckAIWorking>();
    // The same dead bodies, so that a kill looks alike either way.
    if (t.form != AggressiveForm::None) {
        root->addComponent<ChangeAi>()->AggrasiveModel =
            aggressiveForm(engine, kind, options, h->deadbody, living);
    }
    return root;
}

// The standalone form has no passive animal to borrow from, so it gets an empty body list and no
// renderer.
GameObject* AnimalTemplates::buildAggressive(platform::Engine& engine, AnimalKind kind,
                                             const KitOptions& options) {
    return temperamentOf(kind).form == AggressiveForm::None
               ? nullptr
               : aggressiveForm(engine, kind, options, {}, nullptr);
}

namespace {

// With like, the passive animal's meshes are shared.
GameObject* aggressiveForm(platform::Engine& engine, AnimalKind kind,
                           const AnimalTemplates::KitOptions& options,
                           const std::vector<platform::ObjectRef>& bodies,
                           const platform::render::SkinnedMeshRenderer* like) {
    const AnimalInfo& info = animalInfo(kind);
    const AnimalTemperament& t = temperamentOf(kind);
    const AnimalBodyPlan plan = AnimalBodyPlans::of(kind);
    GameObject* root = engine.createTemplate(std::string(animalKindName(info.kind)) + " Aggressive");
    root->setLayer(AnimalTemplates::kMoverLayer);
    const AnimalRig rig = AnimalModel::build(*root, plan, info.size, like);
    auto* skin = rig.model->getComponent<platform::render::SkinnedMeshRenderer>();
    // Only this copy has the red eye. Zones, clips and dead bodies still take the unchanged plan.
    AnimalBodyPlan angry = plan;
    angry.palette[static_cast<std::size_t>(AnimalPaint::Eye)] = glm::vec3(0.85f, 0.08f, 0.05f);
    // The material is replaced on this form's own renderer, so the passive animal keeps its eye
    // colour even where the meshes are shared.
    skin->setMaterials({AnimalModel::skin(angry)});
    AnimalZones::build(rig, plan, info.size);
    agent(*root, plan, info.size, t.runSpeed, options.groundLayers);
    DamageManager* h = health(*root, info);
    h->deadbody = bodies;
    // The test looks at the parameter, not at h->deadbody, which grows in the loop. Testing the
    // latter would end the loop after one body.
    for (int i = 0; bodies.empty() && i < AnimalTemplates::kDeadBodies; ++i) {
        h->deadbody.emplace_back(deadBody(engine, info, plan, *skin, i));
    }
    const float reach = headReach(rig, plan, info.size);

    // The Hunter is finished inside this branch and returns; everything after it belongs to the
    // Biter.
    if (t.form == AggressiveForm::Hunter) {
        kitClips(*root, plan, info.size);
        voice(*root, info, info.callSound, false);
        platform::ai::AnimalAISettings s = kitSettings(info, t, options);
        // Overrides what kitSettings took from the temperament. The hearing radius was already
        // chosen there from the temperament's own aggression and is not chosen anew. Zero charge
        // distance and arc let the charge start from anywhere.
        s.aggression = platform::ai::kHunter;
        s.chargeDistance = 0.0f;
        s.chargeArc = 0.0f;
        s.reactionTime = 1.0f;
        // It stands with its jaws a stride short of the player's face (the
        // chase stops at 0.85 of this).
        s.attackDistance = reach + 2.0f;
        // The attack distance above, with a reach of 1.5, comes to 3.5, and the chase stops at
        // 0.85 of it, about 2.98.
        s.attackInterval = t.attackInterval;
        s.attackDamage = t.attackDamage;
        s.runAttack = t.runAttack;
        root->addComponent<platform::ai::AnimalAI>()->settings = s;
        root->addComponent<AnimalAIHealth>();
        root->addComponent<AnimalAIDamage>();
        root->addComponent<CheckAIWorking>();
        return root;
    }

    auto* animator = root->addComponent<platform::anim::AnimatorController>();
    animator->addFloat("speed");
    animator->addTrigger("Attack");
    animator->addState("Idle", AnimalClips::idle(plan, info.size));
    animator->addState("Run", AnimalClips::run(plan, info.size));
    animator->addState("Attack", AnimalClips::attack(plan, info.size));
    using Condition = platform::anim::AnimatorController::Condition;
    // Speed has to pass 0.1 to start the run and drop below it to end it; at exactly 0.1 neither
    // condition holds and the state stays as it is.
    animator->addTransition("Idle", "Run", 0.2f, {Condition::greater("speed", 0.1f)});
    animator->addTransition("Run", "Idle", 0.2f, {Condition::less("speed", 0.1f)});
    animator->addTransition(platform::anim::AnimatorController::kAnyState, "Attack", 0.1f,
                            {Condition::trigger("Attack")});
    // No condition is attached, so exitTime alone ends the attack. A running animal goes back
    // through "Idle" before it reaches "Run" again.
    animator->addTransition("Attack", "Idle", 0.2f).exitTime = 1.0f;
    voice(*root, info, t.alertSound, false);

    // The bite: a trigger round the head, armed by the controller for each attack.
    GameObject* jaws = engine.createObject("Jaws", rig.skull);
    jaws->setLayer(AnimalTemplates::kMoverLayer);
    // Half the head's length forward of the skull bone: a head 0.8 long at size 1.5 puts the
    // trigger 0.6 ahead.
    jaws->transform().setLocalPosition({0.0f, 0.0f, plan.head.z * info.size * 0.5f});
    // Large enough to stay on the player through the lunge: one contact per attack.
    auto* bite = jaws->addComponent<platform::physics::CapsuleCollider>(
        std::max(0.7f, 1.2f * plan.head.x * info.size), std::max(1.6f, 2.0f * plan.head.z * info.size), 2);
    // The size floors above keep a small animal's bite from becoming too thin to touch the player.
    // A head 0.4 wide and 0.8 long at size 1.5 gives a radius of 0.72 and a height of 2.4, both
    // over their floors.
    bite->setIsTrigger(true);
    bite->setEnabled(false);
    // The cast drops any fraction, so 7.5 becomes 7. The Hunter's attackDamage is passed on
    // without this cast.
    jaws->addComponent<damageGiver>()->DamageHealth = static_cast<int>(t.attackDamage);

    root->addComponent<ChargerClaim>();
    auto* dog = root->addComponent<PrisonDogcontroller>();
    // It turned on the player closer than ChangeAi's 25: it keeps after the
    // player a good way beyond that.
    dog->max_followdistance = 40.0f;
    // Closer than the Hunter's reach + 2, since this bite works by contact: a reach of 1.5 stops
    // the animal at 2.0.
    dog->navstopdistance = reach + 0.5f;
    dog->punchRate = t.attackInterval;
    // The controller gets the same collider that was disabled above; until it is enabled, the jaws
    // touch nothing.
    dog->enemycol = bite;
    dog->barksound = platform::audio::SoundBank::shared().clip(t.alertSound);
    dog->attacksound = platform::audio::SoundBank::shared().clip("bite");
    return root;
}

}  // namespace

// Builds the simple wandering animal: Enemy with a CapsuleMover rather than the AI kit on a
// NavAgent. Its pace comes from AnimalInfo, not from the temperament, and it gets only the idle
// and run clips.
GameObject* AnimalTemplates::build(platform::Engine& engine, AnimalKind kind) {
    const AnimalInfo& info = animalInfo(kind);
    const AnimalBodyPlan plan = AnimalBodyPlans::of(kind);
    GameObject* root = engine.createTemplate(std::string(animalKindName(info.kind)));
    root->setLayer(kMoverLayer);

    const AnimalRig rig = AnimalModel::build(*root, plan, info.size);
    AnimalZones::build(rig, plan, info.size);

    auto* clips = root->addComponent<platform::anim::ClipPlayer>();
    clips->addClip(AnimalClips::idle(plan, info.size));
    clips->addClip(AnimalClips::run(plan, info.size));
    mover(*root, plan, info.size);
    root->addComponent<Enemy>()->Speed = info.speed;

    auto* call = root->addComponent<platform::audio::AudioSource>(
        platform::audio::SoundBank::shared().clip(info.callSound));
    call->spatialBlend = 1.0f;
    call->minDistance = std::max(2.0f, info.size * 2.0f);
    call->playOnEnable = true;

    // This local hides the helper of the same name for the rest of the method. The hit points and
    // score match what the helper sets.
    auto* health = root->addComponent<DamageManager>();
    health->hp = HuntBalance::hitPoints(kind);
    health->Score = info.score;
    const auto* living = rig.model->getComponent<platform::render::SkinnedMeshRenderer>();
    for (int i = 0; i < kDeadBodies; ++i)
        health->deadbody.emplace_back(deadBody(engine, info, plan, *living, i));
    return root;
}
