#include "app/AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"
#include "rifle/Gun.h"

using platform::GameObject;
using platform::input::InputSystem;
using platform::input::Key;

namespace {

constexpr float kAimTolerance = 0.25f;   // degrees off the head when the shot goes
constexpr float kZoomTolerance = 4.0f;   // degrees off when the scope goes up
constexpr float kMaxLookUnits = 12.0f;   // per frame, as a fast flick of the thumb

platform::input::ScriptedInput* hands() {
    InputSystem* input = InputSystem::current();
    return input ? &input->scripted() : nullptr;
}

float wrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// Where a player would aim on an animal: its head zone, else its middle.
bool aimPoint(const GameObject& animal, glm::vec3& out) {
    std::vector<GameObject*> stack{const_cast<GameObject*>(&animal)};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->compareTag("Head") && o->activeInHierarchy()) {
            auto* collider = o->getComponent<platform::physics::Collider>();
            out = collider ? collider->bounds().centre : o->transform().position();
            return true;
        }
        for (std::size_t i = 0; i < o->transform().childCount(); ++i) stack.push_back(&o->transform().child(i).gameObject());
    }
    out = animal.transform().position() + glm::vec3(0, 1, 0);
    return false;
}

bool markerGreen() {
    GameObject* marker = platform::Engine::current().find("SimpleAim");
    auto* image = marker ? marker->getComponent<platform::ui::Image>() : nullptr;
    return image && image->color.g > 0.9f && image->color.r < 0.1f;
}

}  // namespace

void AutoplayDriver::reset() {
    phase_ = Phase::Briefing;
    cooldownFrames_ = 0;
    shotWaitFrames_ = 0;
    zoomWaitFrames_ = 0;
    haveLastYaw_ = false;
    shots_ = 0;
    hits_ = 0;
    haveRounds_ = false;
    coinsAtStart_ = platform::Prefs::getInt(progress::keys::Coins);
    startTime_ = platform::Time::time();
    lastHp_.clear();
}

bool AutoplayDriver::pressButtonNamed(const char* name) {
    GameObject* button = engine().find(name);
    auto* rect = button ? button->getComponent<platform::ui::UiRect>() : nullptr;
    auto* input = hands();
    if (!rect || !input) return false;
    const platform::ui::Rect r = rect->screenRect();
    input->tapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return true;
}

void AutoplayDriver::onFrame() {
    // A new hunt scene (restart, next level) starts a fresh account.
    const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance;
    const std::uint64_t hunt = flow ? flow->gameObject().handle().key() : 0;
    if (hunt != hunt_) {
        hunt_ = hunt;
        reset();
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
    phase_ = Phase::Hunting;
    countHits();
    aimAndShoot();
}

void AutoplayDriver::countHits() {
    const LevelsContoller* setup = LevelsContoller::instance;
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

void AutoplayDriver::aimAndShoot() {
    auto* input = hands();
    Gun* gun = Gun::instance.get();
    GameObject* cameraObject = engine().find("FPSCamera");
    auto* camera = cameraObject ? cameraObject->getComponent<platform::render::Camera>() : nullptr;
    // During the kill-cam the view belongs to the bullet: wait for it back.
    if (!input || !gun || !camera || !camera->enabled() || platform::Time::timeScale() < 0.99f) {
        haveLastYaw_ = false;
        return;
    }
    // A round gone from the rifle (chamber plus magazine) is a shot fired;
    // a reload only ever adds rounds.
    const int rounds = gun->AmmoIn + gun->Clip;
    if (haveRounds_ && rounds < lastRounds_) shots_ += lastRounds_ - rounds;
    lastRounds_ = rounds;
    haveRounds_ = true;
    if (shotWaitFrames_ > 0) {
        --shotWaitFrames_;
        return;
    }
    if (gun->Clip <= 0 && gun->AmmoIn <= 0 && gun->gunState == 0) {
        input->tapKey(Key::R);
        shotWaitFrames_ = 30;
        return;
    }

    // The nearest living animal.
    const LevelsContoller* setup = LevelsContoller::instance;
    const glm::vec3 eye = cameraObject->transform().position();
    GameObject* target = nullptr;
    float best = 1e30f;
    if (setup) {
        for (const platform::ObjectRef& ref : setup->Animals) {
            GameObject* animal = ref.get();
            if (!animal || !animal->activeInHierarchy()) continue;
            const DamageManager* health = animal->getComponent<DamageManager>();
            if (health && health->isDead) continue;
            const float d = glm::distance(animal->transform().position(), eye);
            if (d < best) {
                best = d;
                target = animal;
            }
        }
    }
    if (!target) return;

    glm::vec3 point;
    aimPoint(*target, point);
    const glm::vec3 want = glm::normalize(point - eye);
    const glm::vec3 have = cameraObject->transform().forward();
    const float wantYaw = glm::degrees(std::atan2(want.x, want.z));
    const float haveYaw = glm::degrees(std::atan2(have.x, have.z));
    const float wantPitch = -glm::degrees(std::asin(std::clamp(want.y, -1.0f, 1.0f)));
    const float havePitch = -glm::degrees(std::asin(std::clamp(have.y, -1.0f, 1.0f)));
    const float yawError = wrapDegrees(wantYaw - haveYaw);
    const float pitchError = wantPitch - havePitch;

    // Learn how far one unit of look input turns the view (it changes with the
    // zoom), from what the last input did.
    if (haveLastYaw_ && std::abs(lastInputX_) > 0.05f) {
        const float turned = wrapDegrees(haveYaw - lastYaw_);
        const float measured = turned / lastInputX_;
        if (measured > 0.01f && measured < 100.0f) degreesPerUnit_ += (measured - degreesPerUnit_) * 0.5f;
    }
    const float x = std::clamp(yawError / degreesPerUnit_ * 0.6f, -kMaxLookUnits, kMaxLookUnits);
    const float y = std::clamp(-pitchError / degreesPerUnit_ * 0.6f, -kMaxLookUnits, kMaxLookUnits);
    input->setAxis("Mouse X", x);
    input->setAxis("Mouse Y", y);
    lastYaw_ = haveYaw;
    lastInputX_ = x;
    haveLastYaw_ = true;

    const float error = std::sqrt(yawError * yawError + pitchError * pitchError);
    input->pressKey(Key::LeftShift);  // hold the breath while aiming
    if (zoomWaitFrames_ > 0) --zoomWaitFrames_;
    if (!gun->Zooming && error < kZoomTolerance && zoomWaitFrames_ == 0) {
        input->tapButton("Fire2");
        zoomWaitFrames_ = 20;
        return;
    }
    if (fire && gun->Zooming && error < kAimTolerance && (markerGreen() || error < kAimTolerance * 0.5f)) {
        input->tapButton("Fire1");
        shotWaitFrames_ = 30;
    }
}

void AutoplayDriver::finish(const char* outcome) {
    phase_ = Phase::Done;
    const int coins = platform::Prefs::getInt(progress::keys::Coins) - coinsAtStart_;
    char line[256];
    std::snprintf(line, sizeof line, "autoplay: level %d %s kills %d shots %d hits %d coins %d game seconds %.1f",
                  GlobalScripts::CurrLevelIndex, outcome, DamageManager::KilledAnimal, shots_, hits_, coins,
                  platform::Time::time() - startTime_);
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
