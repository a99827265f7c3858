/*
 * Taps the thermal button through the scripted input when the power would pay off. onFrame() is a
 * chain of early exits, and helps() stands last in it, so the walk over the animals runs only once
 * a usable button has been found. The single state that steers later frames is waitFrames_; taps_
 * just counts.
 */
#include "app/AutoplayThermal.h"

#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "rifle/Gun.h"

using platform::GameObject;

namespace {
// A finger needs a moment between taps; the button locks itself at once anyway.
constexpr int kFramesBetweenTaps = 30;
}  // namespace

void AutoplayThermal::onFrame() {
    // After a tap the next 30 frames do nothing but count down, so the 31st is the first that can
    // tap again.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (!GamePlay_UI_Handler::instance || platform::Time::timeScale() < 0.99f)
        return;                                                               // no hunt, or the kill-cam
    if (const Gun* gun = Gun::instance.get(); !gun || !gun->Zooming) return;  // not aiming yet
    for (const char* panel : {"ObjectivePanel", "PausedPanel", "SuccessPanel", "FailedPanel",
                              platform::ads::AdScreen::kFullScreenRoot}) {
        if (engine().find(panel)) return;
    }
    GameObject* o = engine().find("ThermalButton");
    auto* button = o ? o->getComponent<platform::ui::Button>() : nullptr;
    auto* rect = o ? o->getComponent<platform::ui::UiRect>() : nullptr;
    auto* input = platform::input::InputSystem::current();
    if (!button || !rect || !input || !button->interactable() || !helps()) return;
    const platform::ui::Rect r = rect->screenRect();
    input->scripted().tapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    ++taps_;
    waitFrames_ = kFramesBetweenTaps;
}

bool AutoplayThermal::helps() const {
    if (platform::render::RenderSettings::fog()) return true;
    const LevelsContoller* setup = LevelsContoller::instance.get();
    GameObject* eye = engine().find("FPSCamera");
    if (!setup || !eye) return false;
    // The huge start value doubles as "no living animal": if it is still there at the end, the
    // answer is no instead of "very far".
    float nearest = 1e30f;
    for (const platform::ObjectRef& ref : setup->Animals) {
        GameObject* animal = ref.get();
        if (!animal || !animal->activeInHierarchy()) continue;
        // An animal without a DamageManager counts as living.
        if (const DamageManager* health = animal->getComponent<DamageManager>(); health && health->isDead)
            continue;
        nearest =
            std::min(nearest, glm::distance(animal->transform().position(), eye->transform().position()));
    }
    // The nearest decides: animals at 80 and 200 give no, one at 111 gives yes, exactly 110 gives
    // no.
    return nearest < 1e30f && nearest > kFarAnimal;
}
