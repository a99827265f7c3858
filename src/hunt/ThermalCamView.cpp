/*
 * Copies NormalCam's field of view once per frame and leaves its own unchanged while either camera
 * is missing.
 */
#include "hunt/ThermalCamView.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void ThermalCamView::onFrame() {
    const platform::render::Camera* normal = NormalCam.get();
    auto* own = gameObject().getComponent<platform::render::Camera>();
    if (normal && own) own->setFieldOfView(normal->fieldOfView());
}
