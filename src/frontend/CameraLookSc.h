#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// The armoury's camera. Turntable mode: the rifle spins about its own
// vertical axis at 10 degrees a second in the direction of the last
// horizontal drag ("Mouse X", truncated toward zero), and each whole unit of
// drag adds 10 degrees a second while it lasts. Close-up mode (a view
// operation): the spin stops, the camera glides to the view's position
// (p += (t - p) * min(1, max(0, 2 dt)) every late frame) and turns to look at
// the view's point in one 2 s look-at tween, then keeps facing it. Back: turntable again while the camera
// tweens home to (0, 0, -2), facing (0, 0, 0), over 2 s. The spin direction
// is kept across modes; a drag in close-up changes it but turns nothing.
//
// With dragOnly set, the axis counts only while the left mouse button or a
// finger is down, so that a desktop mouse turns the rifle by dragging and
// not by passing over the screen.
class CameraLookSc : public platform::ComponentOf<CameraLookSc> {
public:
    static constexpr float kDegreesPerSecond = 10.0f;
    static constexpr float kGlideRate = 2.0f;
    static constexpr float kTurnSeconds = 2.0f;
    static constexpr float kBackSeconds = 2.0f;

    // Camera positions of the five views, and the points they look at.
    platform::ObjectRef backBut, mag, scope, body, muzzle;
    platform::ObjectRef backbuLook, magLook, scopeLook, bodyLook, muzzleLook;
    platform::ObjectRef targetPos, targetLook;
    bool rotate = true;
    int horizontalValue = 0;
    platform::ObjectRef gun;
    float speed = 1.0f;
    bool dragOnly = false;

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    void ButtFun();
    void bodyFun();
    void MagFun();
    void scopeFun();
    void MuzzleFun();
    void Back();

private:
    void closeUp(const platform::ObjectRef& position, const platform::ObjectRef& look);
    void turnGun(float degrees) const;
};
