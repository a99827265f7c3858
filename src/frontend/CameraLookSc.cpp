#include "frontend/CameraLookSc.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

using platform::GameObject;
using platform::input::Input;
using platform::tween::Tween;

namespace {

int dragValue(bool dragOnly) {
    if (dragOnly && !Input::getMouseButton(0) && Input::touchCount() == 0) return 0;
    return static_cast<int>(std::trunc(Input::getAxis("Mouse X")));
}

}  // namespace

void CameraLookSc::onStart() {
    rotate = true;
    speed = 1.0f;
}

void CameraLookSc::onFrame() {
    horizontalValue = dragValue(dragOnly);
    if (horizontalValue > 0) speed = 1.0f;
    if (horizontalValue < 0) speed = -1.0f;
    if (rotate) turnGun(-kDegreesPerSecond * speed * platform::Time::deltaTime());
}

void CameraLookSc::onLateFrame() {
    const float dt = platform::Time::deltaTime();
    if (rotate) {
        turnGun(-kDegreesPerSecond * static_cast<float>(horizontalValue) * dt);
        return;
    }
    if (const GameObject* target = targetPos.get()) {
        const glm::vec3 p = transform().position();
        transform().setPosition(p + (target->transform().position() - p) *
                                        std::min(1.0f, std::max(0.0f, kGlideRate * dt)));
    }
    // The turn started by the view runs its 2 s; after it the camera keeps
    // facing the point while it glides the last bit of the way.
    const GameObject* look = targetLook.get();
    if (look && !Tween::isTweening(gameObject())) transform().lookAt(look->transform().position());
}

void CameraLookSc::ButtFun() { closeUp(backBut, backbuLook); }
void CameraLookSc::bodyFun() { closeUp(body, bodyLook); }
void CameraLookSc::MagFun() { closeUp(mag, magLook); }
void CameraLookSc::scopeFun() { closeUp(scope, scopeLook); }
void CameraLookSc::MuzzleFun() { closeUp(muzzle, muzzleLook); }

void CameraLookSc::Back() {
    rotate = true;
    Tween::moveTo(gameObject(), {0.0f, 0.0f, -2.0f}, kBackSeconds);
    Tween::rotateTo(gameObject(), glm::vec3(0.0f), kBackSeconds);
}

void CameraLookSc::closeUp(const platform::ObjectRef& position, const platform::ObjectRef& look) {
    rotate = false;
    GameObject* at = targetPos.get();
    GameObject* towards = targetLook.get();
    if (at && position) at->transform().setPosition(position->transform().position());
    if (towards && look) towards->transform().setPosition(look->transform().position());
    // The glide owns the position from now on: a homeward move still running
    // from Back stops, and one continuous turn towards the new point starts.
    Tween::cancel(gameObject());
    if (towards) Tween::lookAt(gameObject(), towards->transform().position(), kTurnSeconds);
}

void CameraLookSc::turnGun(float degrees) const {
    if (GameObject* g = gun.get()) g->transform().rotate({0.0f, degrees, 0.0f});
}
