/*
 * The canvas supplies the scale and screen area for its layout, and registers with the engine's
 * UiSystem while enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A reference size of zero or less has no usable ratio, so the layout stays unscaled.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    // With a reference of 1280x720, a 2560x720 screen and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::screenRect() const {
    return Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().getComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

void Canvas::onEnable() { engine().systemOrAdd<UiSystem>().addCanvas(*this); }

void Canvas::onDisable() {
    // Looks the system up without adding it, so disabling never creates one.
    if (UiSystem* ui = engine().system<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace platform::ui
