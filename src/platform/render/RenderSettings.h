#pragma once

#include <glm/glm.hpp>

#include "platform/render/Material.h"

namespace platform::render {

// Process-wide look of the scene, like the game's other class-level values:
// kept across scene loads until changed, reset by StaticState::resetAll().
//
// Fog blends a surface toward fogColor by its distance d from the camera:
// ExponentialSquared keeps exp(-(density d)^2) of the surface, Exponential
// exp(-density d), Linear (end - d) / (end - start). The sky is not fogged.
// The sky is skybox() when set (a Sky material), else the skyColors gradient.
//
// With a fog reference field of view set, a camera narrower than it measures
// d at the distance its magnification shows a surface at,
// d x tan(fov / 2) / tan(reference / 2): a scope's view of a far surface
// keeps the haze the naked eye sees on a near one. 0 (the default) measures
// true distance for every camera.
enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static bool fog();
    static void setFog(bool on);
    static FogMode fogMode();
    static void setFogMode(FogMode mode);
    static float fogDensity();
    static void setFogDensity(float density);
    static const glm::vec4& fogColor();
    static void setFogColor(const glm::vec4& color);
    static float fogStartDistance();
    static float fogEndDistance();
    static void setFogDistances(float start, float end);
    static float fogReferenceFieldOfView();
    static void setFogReferenceFieldOfView(float degrees);
    // What the fog distance of a camera with this vertical field of view is
    // multiplied by (1 without a reference or for wider cameras).
    static float fogDistanceScale(float fieldOfView);
    // The share of a surface's own colour the fog keeps at distance d (as
    // the camera measures it): 1 with the fog off.
    static float fogRemaining(float distance);

    static const MaterialPtr& skybox();
    static void setSkybox(MaterialPtr sky);
    static const SkyColors& skyColors();
    static void setSkyColors(const SkyColors& colors);
    // The sky the renderer draws: the skybox's colours, or skyColors().
    static const SkyColors& activeSkyColors();

    static const glm::vec3& ambientLight();
    static void setAmbientLight(const glm::vec3& color);

    static void reset();
};

}  // namespace platform::render
