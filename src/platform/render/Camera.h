#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/RegistrySlot.h"

namespace platform::render {

// What a camera does to its viewport before drawing: Sky fills it with the
// sky of RenderSettings, SolidColor with backgroundColor, DepthOnly keeps the
// colours already there (a gun-view camera drawing the rifle over the scene)
// and Nothing keeps colours and depth.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A view from the object's position looking along its forward (+Z), up its
// up. Enabled cameras draw in order of depth (lower first; equal depths in
// the order they were enabled), each into its viewport rect, only objects on
// layers in cullingMask. A ColorTint on the camera's object is applied to its
// viewport after the camera has drawn.
//
// Screen coordinates are logical pixels of the Screen, origin top-left, y
// down; rect is a fraction of the screen in the same orientation.
class Camera : public ComponentOf<Camera> {
public:
    // Vertical field of view in degrees, clamped to 1..179.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float distance);
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float distance);
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    // Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    CameraClear clearFlags() const { return clear_; }
    void setClearFlags(CameraClear clear) { clear_ = clear; }
    const glm::vec4& backgroundColor() const { return background_; }
    void setBackgroundColor(const glm::vec4& color) { background_ = color; }
    // (x, y, width, height) as fractions of the screen; clamped to 0..1.
    const glm::vec4& rect() const { return rect_; }
    void setRect(const glm::vec4& rect);
    // The part of its viewport the interface leaves to be seen, as fractions
    // of the viewport in the rect's orientation (the whole of it unless set):
    // the camera draws, and sends the renderer, only what falls in it. The
    // picture there is the same as the whole viewport's.
    const glm::vec4& seenRect() const { return seen_; }
    void setSeenRect(const glm::vec4& rect);

    // Width over height of the viewport on the current Screen.
    float aspect() const;
    // World to view: the camera looks down -Z of view space, as GL expects.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // x, y in screen pixels; z the distance in front of the camera along forward.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The point at screen (x, y) that lies screen.z in front of the camera.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    // From the camera's position through the screen point (unit direction).
    Ray screenPointToRay(const glm::vec2& screen) const;

    // The first enabled camera whose object is tagged "MainCamera", else null.
    static Camera* main();
    // Enabled cameras in drawing order.
    static std::vector<Camera*> allCameras();

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    CameraClear clear_ = CameraClear::Sky;
    glm::vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 seen_{0.0f, 0.0f, 1.0f, 1.0f};
    RegistrySlot slot_;
    unsigned long long enableOrder_ = 0;
};

}  // namespace platform::render
