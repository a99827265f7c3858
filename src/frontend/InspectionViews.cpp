/*
 * Buttons and wheel notches both end in show(), the one place that changes view_, so the recorded
 * view follows the last camera move asked for. The frame hook first mirrors the views to the
 * camera's side, then reads the wheel.
 */
#include "frontend/InspectionViews.h"

#include "frontend/CameraLookSc.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void InspectionViews::show(int view) {
    CameraLookSc* camera = look.get();
    if (!camera || view < 0 || view >= kViews) return;
    view_ = view;
    switch (view) {
        case 0:
            camera->Back();
            break;
        case 1:
            camera->ButtFun();
            break;
        case 2:
            camera->bodyFun();
            break;
        case 3:
            camera->MagFun();
            break;
        case 4:
            camera->scopeFun();
            break;
        default:
            camera->MuzzleFun();
            break;
    }
}

void InspectionViews::onFrame() {
    if (const CameraLookSc* camera = look.get()) {
        platform::Transform* rifle = transform().parent();
        if (rifle && camera->rotate) {
            // Measured in the rifle's own space, so its turning does not matter; x = 0 counts as
            // the +x side.
            const float side = rifle->inverseTransformPoint(camera->transform().position()).x;
            transform().setLocalScale({side < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
        }
    }
    const float wheel = platform::input::Input::getAxis("Mouse ScrollWheel");
    if (wheel > 0.0f) show((view_ + 1) % kViews);
    // Adding kViews - 1 steps back without a negative remainder: from view 0, (0 + 5) % 6 is 5.
    if (wheel < 0.0f) show((view_ + kViews - 1) % kViews);
}

void InspectionViews::onDisable() {
    if (view_ != 0) show(0);
}
