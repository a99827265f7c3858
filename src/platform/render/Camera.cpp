/*
 * Turns a camera's transform, lens values and viewport rect into matrices, and converts points
 * between the world and the screen. Both directions share the rect, the aspect and the field of
 * view, so a change to one mapping needs the matching change in the other. Nothing is cached:
 * results follow the Transform and Screen at the moment of the call. Cameras are found through the
 * engine's RenderWorld, which they join and leave as they are enabled and disabled.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

void Camera::setFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }
void Camera::setNearClipPlane(float distance) { near_ = std::max(distance, 1e-4f); }
void Camera::setFarClipPlane(float distance) { far_ = std::max(distance, 1e-3f); }

void Camera::setRect(const glm::vec4& rect) { rect_ = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f)); }

void Camera::setSeenRect(const glm::vec4& rect) {
    const glm::vec2 at = glm::clamp(glm::vec2(rect), glm::vec2(0.0f), glm::vec2(1.0f));
    // The size is cut to what remains beyond the corner, so the part never leaves the viewport: x
    // 0.75 with width 0.5 gives width 0.25.
    seen_ = {at, glm::clamp(glm::vec2(rect.z, rect.w), glm::vec2(0.0f), glm::vec2(1.0f) - at)};
}

float Camera::aspect() const {
    const float w = rect_.z * float(Screen::width());
    const float h = rect_.w * float(Screen::height());
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    const glm::mat3 r = glm::mat3_cast(transform().rotation());
    const glm::vec3 p = transform().position();
    // The transpose of a rotation is its inverse, so no general matrix inverse is needed; the
    // object's scale plays no part.
    glm::mat4 inv(glm::transpose(r));
    inv[3] = glm::vec4(-(glm::transpose(r) * p), 1.0f);
    // Forward is +Z in the world and -Z in GL's view space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * inv;
}

glm::mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // The setters don't compare the planes, so they may be called in either order; near 10 with
    // far 5 gives 10.01 here, which keeps the projection's depth range above zero.
    const float farPlane = std::max(far_, near_ * 1.001f);
    return glm::perspective(glm::radians(fieldOfView_), aspectRatio, near_, farPlane);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
    // Only a w near zero is replaced. Behind the camera w stays negative and x, y come out
    // mirrored, so callers must check that z is positive.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    const float x = (rect_.x + (ndc.x * 0.5f + 0.5f) * rect_.z) * float(Screen::width());
    const float y = (rect_.y + (0.5f - ndc.y * 0.5f) * rect_.w) * float(Screen::height());
    return {x, y, glm::dot(world - transform().position(), transform().forward())};
}

namespace {
// Camera-space direction (forward +Z, z = 1) through a screen point.
glm::vec3 localDirection(const Camera& c, const glm::vec2& screen) {
    const float sw = float(Screen::width()), sh = float(Screen::height());
    const float vw = std::max(c.rect().z * sw, 1e-6f), vh = std::max(c.rect().w * sh, 1e-6f);
    const float nx = ((screen.x - c.rect().x * sw) / vw) * 2.0f - 1.0f;
    const float ny = 1.0f - ((screen.y - c.rect().y * sh) / vh) * 2.0f;
    const float t = std::tan(glm::radians(c.fieldOfView()) * 0.5f);
    return {nx * t * c.aspect(), ny * t, 1.0f};
}
}  // namespace

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec3 d = localDirection(*this, {screen.x, screen.y});
    // d has z = 1, so screen.z is depth along forward, not length along the ray.
    return transform().position() + transform().rotation() * (d * screen.z);
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 d = localDirection(*this, screen);
    const glm::quat r = transform().rotation();
    // The ray starts on the near plane.
    return {transform().position() + r * (d * near_), glm::normalize(r * d)};
}

Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Engine* e = Engine::currentOrNull();
    RenderWorld* w = e ? e->system<RenderWorld>() : nullptr;
    return w ? w->camerasInOrder() : std::vector<Camera*>{};
}

void Camera::onEnable() { engine().systemOrAdd<RenderWorld>().add(*this); }
void Camera::onDisable() { engine().systemOrAdd<RenderWorld>().remove(*this); }

}  // namespace platform::render
