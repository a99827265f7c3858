#include "app/AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "hunt/Timer.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"
#include "rifle/BulletFlight.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/camRAy.h"

using platform::GameObject;
using platform::input::InputSystem;
using platform::input::Key;

namespace {

constexpr float kAimTolerance = 0.12f;    // degrees off the aim point when the shot goes
constexpr float kZoomTolerance = 4.0f;    // degrees off when the scope goes up
constexpr float kBreathTolerance = 1.5f;  // degrees off when the breath is held
constexpr float kMaxLookUnits = 12.0f;    // per frame, as a fast flick of the thumb
// A kill-cam's bullet leaves this long after the shot (the opening of the
// kill-cam, in game seconds), then flies at the muzzle velocity.
constexpr float kReleaseDelay = 0.0456f;
// Game seconds on one animal without a shot before the driver tries another,
// and how long that one is then passed over.
constexpr double kTryFor = 8.0;
constexpr double kPassOverFor = 10.0;

float wrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// The zone of an animal by its tag or name, depth first.
GameObject* findZone(GameObject& animal, bool head) {
    std::vector<GameObject*> stack{&animal};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        const bool match = head ? o->compareTag("Head") : o->name() == "Body";
        if (match && o->activeInHierarchy() && o->getComponent<platform::physics::Collider>()) return o;
        for (std::size_t i = 0; i < o->transform().childCount(); ++i)
            stack.push_back(&o->transform().child(i).gameObject());
    }
    return nullptr;
}

glm::vec3 zoneCentre(GameObject& animal, bool head) {
    if (GameObject* zone = findZone(animal, head))
        return zone->getComponent<platform::physics::Collider>()->bounds().centre;
    return animal.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

bool partOf(const GameObject* object, const GameObject& animal) {
    for (const platform::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (&t->gameObject() == &animal) return true;
    }
    return false;
}

// The line of sight from the eye to the animal's head or body is open.
bool inSight(GameObject& animal, const glm::vec3& eye) {
    for (bool head : {true, false}) {
        const glm::vec3 to = zoneCentre(animal, head) - eye;
        platform::physics::RaycastHit hit;
        if (platform::physics::Physics::raycast(eye, to, glm::length(to) + 1.0f, hit,
                                                camRAy::ignoreWalkThru) &&
            partOf(hit.object.get(), animal)) {
            return true;
        }
    }
    return false;
}

bool markerGreen() {
    GameObject* marker = platform::Engine::current().find("SimpleAim");
    auto* image = marker ? marker->getComponent<platform::ui::Image>() : nullptr;
    return image && image->color.g > 0.9f && image->color.r < 0.1f;
}

float headSize(GameObject& animal) {
    GameObject* zone = findZone(animal, true);
    if (!zone) return 0.0f;
    const glm::vec3 extent = zone->getComponent<platform::physics::Collider>()->bounds().size();
    return std::min({extent.x, extent.y, extent.z});
}

}  // namespace

void AutoplayDriver::reset() {
    phase_ = Phase::Briefing;
    cooldownFrames_ = 0;
    shotWaitFrames_ = 0;
    zoomWaitFrames_ = 0;
    haveLastYaw_ = false;
    target_ = {};
    haveTargetLast_ = false;
    passedOver_.clear();
    holdingBreath_ = false;
    catchingBreath_ = false;
    lastShotAt_ = -1.0f;
    shots_ = 0;
    follow_ = 0;
    hits_ = 0;
    coinsAtStart_ = platform::Prefs::getInt(progress::keys::Coins);
    startTime_ = platform::Time::time();
    lastHp_.clear();
}

platform::input::ScriptedInput* AutoplayDriver::hands() const {
    InputSystem* input = feedInput ? InputSystem::current() : nullptr;
    return input ? &input->scripted() : nullptr;
}

bool AutoplayDriver::pressButtonNamed(const char* name) {
    GameObject* button = engine().find(name);
    auto* rect = button ? button->getComponent<platform::ui::UiRect>() : nullptr;
    if (!rect) return false;
    // Without hands (a replay plays the recorded taps) the driver still goes
    // through the same steps, so its account matches the recorded run's.
    if (auto* input = hands()) {
        const platform::ui::Rect r = rect->screenRect();
        input->tapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    return true;
}

void AutoplayDriver::onFrame() {
    // A new hunt scene (restart, next level) starts a fresh account.
    const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get();
    const std::uint64_t scene = flow ? flow->gameObject().handle().key() : 0;
    if (scene != hunt_) {
        hunt_ = scene;
        reset();
    }
    // Every frame of play, whatever the driver waits for (an ad, a panel's
    // cooldown): the bullet that lands meanwhile still counts as a hit.
    if (flow && phase_ == Phase::Hunting) countHits();
    // A full-screen ad covers everything: wait for its close control and tap it.
    if (engine().find(platform::ads::AdScreen::kFullScreenRoot)) {
        if (cooldownFrames_ > 0) {
            --cooldownFrames_;
        } else if (pressButtonNamed(platform::ads::AdScreen::kCloseButton)) {
            cooldownFrames_ = 20;
        }
        return;
    }
    if (!flow) return;  // the menus are MenuAutoplay's
    if (cooldownFrames_ > 0) --cooldownFrames_;
    if (phase_ == Phase::Done) return;
    if (engine().find("SuccessPanel")) return finish("success");
    if (engine().find("FailedPanel")) return finish("failure");
    if (cooldownFrames_ > 0) return;
    if (engine().find("ObjectivePanel")) {
        if (pressButtonNamed("OkButton")) cooldownFrames_ = 20;
        return;
    }
    if (engine().find("PausedPanel")) {
        if (pressButtonNamed("ResumeButton")) cooldownFrames_ = 20;
        return;
    }
    if (phase_ != Phase::Hunting) {
        phase_ = Phase::Hunting;
        countHits();  // the animals' health as play starts
    }
    hunt();
}

void AutoplayDriver::countHits() {
    const LevelsContoller* setup = LevelsContoller::instance.get();
    if (!setup) return;
    for (const platform::ObjectRef& ref : setup->Animals) {
        GameObject* animal = ref.get();
        if (!animal) continue;
        const DamageManager* health = animal->getComponent<DamageManager>();
        if (!health) continue;
        auto [it, fresh] = lastHp_.try_emplace(animal->handle().key(), health->hp);
        if (!fresh && health->hp < it->second) ++hits_;
        it->second = health->hp;
    }
}

// A shot is a round fired (the rifle's last shot time moves on, once however
// many bullets it threw); a follow shot is one whose kill-cam took the view.
void AutoplayDriver::tallyShot(const Gun& gun, bool killCamShowing) {
    if (gun.timefire == lastShotAt_) return;
    const bool first = lastShotAt_ < 0.0f && gun.timefire == 0.0f;
    lastShotAt_ = gun.timefire;
    if (first) return;
    ++shots_;
    if (killCamShowing) ++follow_;
}

void AutoplayDriver::hunt() {
    Gun* gun = Gun::instance.get();
    GameObject* cameraObject = engine().find("FPSCamera");
    auto* camera = cameraObject ? cameraObject->getComponent<platform::render::Camera>() : nullptr;
    if (!gun || !camera) return;
    tallyShot(*gun, !camera->enabled());
    auto* input = hands();
    if (!input) return;
    // During the kill-cam the view belongs to the bullet: watch it.
    if (!camera->enabled() || platform::Time::timeScale() < 0.99f) {
        haveLastYaw_ = false;
        return;
    }
    if (shotWaitFrames_ > 0) {
        --shotWaitFrames_;
        return;
    }
    if (gun->Clip <= 0 && gun->AmmoIn <= 0 && gun->gunState == 0) {
        input->tapKey(Key::R);
        shotWaitFrames_ = 30;
        return;
    }
    const glm::vec3 eye = cameraObject->transform().position();
    GameObject* target = chooseTarget(eye);
    if (!target) {
        if (holdingBreath_) input->releaseKey(Key::LeftShift);
        holdingBreath_ = false;
        return;
    }
    const BulletFlight* flight = gun->Bullets ? gun->Bullets->getComponent<BulletFlight>() : nullptr;
    const float speed = flight ? flight->MuzzleVelocity : 790.0f;
    const Aim aim = turnTowards(leadPoint(*target, eye, speed), eye, cameraObject->transform().forward());
    zoomFor(*gun, aim);
    fireWhenReady(*gun, aim);
}

GameObject* AutoplayDriver::chooseTarget(const glm::vec3& eye) {
    const double now = platform::Time::time();
    const auto living = [](GameObject* animal) {
        if (!animal || !animal->activeInHierarchy()) return false;
        const DamageManager* health = animal->getComponent<DamageManager>();
        return !(health && health->isDead);
    };
    const LevelsContoller* setup = LevelsContoller::instance.get();
    // An animal coming at the player is taken before any other, the nearest
    // first, whatever was being tried (ChargerWatch).
    std::vector<GameObject*> alive;
    for (const platform::ObjectRef& ref : setup ? setup->Animals : std::vector<platform::ObjectRef>{}) {
        if (living(ref.get())) alive.push_back(ref.get());
    }
    watch_.observe(eye, alive, static_cast<float>(now - lastWatch_));
    lastWatch_ = now;
    GameObject* threat = nullptr;
    for (GameObject* animal : alive) {
        if (!watch_.threatening(*animal) || !inSight(*animal, eye)) continue;
        if (!threat || glm::distance(animal->transform().position(), eye) <
                           glm::distance(threat->transform().position(), eye)) {
            threat = animal;
        }
    }
    if (threat) {
        if (threat != target_.get()) {
            target_ = platform::ObjectRef(threat);
            haveTargetLast_ = false;
            targetVelocity_ = glm::vec3(0.0f);
            targetSince_ = now;
        }
        return threat;
    }
    if (GameObject* current = target_.get(); living(current) && inSight(*current, eye)) {
        if (now - targetSince_ < kTryFor) return current;
        passedOver_[current->handle().key()] = now + kPassOverFor;
    }
    GameObject* best = nullptr;
    float bestDistance = 1e30f;
    for (int pass = 0; pass < 2 && !best; ++pass) {
        for (const platform::ObjectRef& ref : setup ? setup->Animals : std::vector<platform::ObjectRef>{}) {
            GameObject* animal = ref.get();
            if (!living(animal) || animal == target_.get()) continue;
            // Passed over animals are tried again when nothing else is in sight.
            const auto skip = passedOver_.find(animal->handle().key());
            if (pass == 0 && skip != passedOver_.end() && skip->second > now) continue;
            const float d = glm::distance(animal->transform().position(), eye);
            if (d < bestDistance && inSight(*animal, eye)) {
                bestDistance = d;
                best = animal;
            }
        }
    }
    if (!best && living(target_.get()) && inSight(*target_, eye)) best = target_.get();
    if (best != target_.get()) {
        target_ = platform::ObjectRef(best);
        haveTargetLast_ = false;
        targetVelocity_ = glm::vec3(0.0f);
        targetSince_ = now;
    }
    return best;
}

glm::vec3 AutoplayDriver::leadPoint(GameObject& target, const glm::vec3& eye, float bulletSpeed) {
    // How the animal moves, from where it stood before (in game time).
    const double now = platform::Time::time();
    const glm::vec3 at = target.transform().position();
    if (haveTargetLast_ && now > targetLastTime_) {
        const glm::vec3 v = (at - targetLast_) / static_cast<float>(now - targetLastTime_);
        targetVelocity_ += (v - targetVelocity_) * 0.3f;
    }
    targetLast_ = at;
    targetLastTime_ = now;
    haveTargetLast_ = true;

    const glm::vec3 head = zoneCentre(target, true);
    const float flight = kReleaseDelay + glm::distance(head, eye) / bulletSpeed;
    const glm::vec3 lead = targetVelocity_ * flight;
    // The head while the lead stays within it, else the body's middle.
    if (glm::length(lead) < 0.3f * headSize(target)) return head + lead;
    return zoneCentre(target, false) + lead;
}

AutoplayDriver::Aim AutoplayDriver::turnTowards(const glm::vec3& point, const glm::vec3& eye,
                                                const glm::vec3& forward) {
    Aim aim;
    aim.point = point;
    aim.distance = glm::distance(point, eye);
    const glm::vec3 want = glm::normalize(point - eye);
    const float wantYaw = glm::degrees(std::atan2(want.x, want.z));
    const float haveYaw = glm::degrees(std::atan2(forward.x, forward.z));
    const float wantPitch = -glm::degrees(std::asin(std::clamp(want.y, -1.0f, 1.0f)));
    const float havePitch = -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const float yawError = wrapDegrees(wantYaw - haveYaw);
    const float pitchError = wantPitch - havePitch;
    aim.error = std::sqrt(yawError * yawError + pitchError * pitchError);

    // Learn how far one unit of look input turns the view (it changes with the
    // zoom), from what the last input did.
    if (haveLastYaw_ && std::abs(lastInputX_) > 0.05f) {
        const float measured = wrapDegrees(haveYaw - lastYaw_) / lastInputX_;
        if (measured > 0.01f && measured < 100.0f) degreesPerUnit_ += (measured - degreesPerUnit_) * 0.5f;
    }
    const float x = std::clamp(yawError / degreesPerUnit_ * 0.6f, -kMaxLookUnits, kMaxLookUnits);
    const float y = std::clamp(-pitchError / degreesPerUnit_ * 0.6f, -kMaxLookUnits, kMaxLookUnits);
    if (auto* input = hands()) {
        input->setAxis("Mouse X", x);
        input->setAxis("Mouse Y", y);
    }
    lastYaw_ = haveYaw;
    lastInputX_ = x;
    haveLastYaw_ = true;
    return aim;
}

// Up with the scope once the view is near the animal, then the wheel to the
// magnification its distance asks for.
void AutoplayDriver::zoomFor(const Gun& gun, const Aim& aim) {
    auto* input = hands();
    if (!input || aim.error > kZoomTolerance) return;
    if (zoomWaitFrames_ > 0) {
        --zoomWaitFrames_;
        return;
    }
    if (!gun.Zooming) {
        input->tapButton("Fire2");
        zoomWaitFrames_ = 20;
        return;
    }
    const int steps = static_cast<int>(gun.ZoomFOVLists.size());
    const int want = std::clamp(aim.distance < 60.0f ? 1 : (aim.distance < 150.0f ? 2 : 3), 0, steps - 1);
    if (gun.IndexZoom != want) {
        input->setAxis("Mouse ScrollWheel", gun.IndexZoom < want ? 0.1f : -0.1f);
        zoomWaitFrames_ = 5;
    }
}

void AutoplayDriver::fireWhenReady(const Gun& gun, const Aim& aim) {
    auto* input = hands();
    if (!input) return;
    const bool ready = gun.gunState == 0 && gun.AmmoIn >= 1;
    // Breath held for the last steadying of the aim only. It lasts a few
    // seconds (the gauge shows the air left) and a winded aim shakes until the
    // air is back, so let go before it runs out and breathe until it is full.
    const FirstPersonLook* look = gun.FPSmotor.get();
    const float air = look ? look->air() : 1.0f;
    if (air < 0.2f) catchingBreath_ = true;
    if (air >= 1.0f) catchingBreath_ = false;
    const bool steady =
        gun.Zooming && ready && aim.error < kBreathTolerance && !catchingBreath_ && !(look && look->winded());
    if (steady != holdingBreath_) {
        if (steady) {
            input->pressKey(Key::LeftShift);
        } else {
            input->releaseKey(Key::LeftShift);
        }
        holdingBreath_ = steady;
    }
    if (fire && steady && aim.error < kAimTolerance && markerGreen()) {
        input->tapButton("Fire1");
        shotWaitFrames_ = 30;
        targetSince_ = platform::Time::time();
    }
}

void AutoplayDriver::finish(const char* outcome) {
    phase_ = Phase::Done;
    const int coins = platform::Prefs::getInt(progress::keys::Coins) - coinsAtStart_;
    const float left = Timer::timemanager ? Timer::timemanager->time : 0.0f;
    char line[320];
    std::snprintf(
        line, sizeof line,
        "autoplay: level %d %s kills %d shots %d hits %d follow %d coins %d game seconds %.1f left %.1f",
        GlobalScripts::CurrLevelIndex, outcome, DamageManager::KilledAnimal, shots_, hits_, follow_, coins,
        platform::Time::time() - startTime_, static_cast<double>(left));
    summary_ = line;
    std::printf("%s\n", line);
    std::fflush(stdout);
    if (auto* input = hands()) input->releaseKey(Key::LeftShift);
    if (quitAfterOutcome) {
        engine().quit();
    } else if (homeAfterOutcome) {
        pressButtonNamed("HomeButton");
    } else if (!pressButtonNamed("NextButton")) {
        pressButtonNamed("RestartButton");
    }
}
