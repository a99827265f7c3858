/*
 * Holds the scene's fog, sky and ambient light in one process-wide State that the static getters
 * and setters share. Getters that return references expose that live state, so a later setter
 * changes what they show. For fog, a camera's distance is meant to be multiplied by
 * fogDistanceScale before fogRemaining turns it into the share of surface colour kept.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StaticState.h"

namespace platform::render {
namespace {

struct State {
    bool fog = false;
    FogMode mode = FogMode::ExponentialSquared;
    float density = 0.01f;
    glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 0.0f;
    float end = 300.0f;
    float fogReference = 0.0f;
    MaterialPtr skybox;
    SkyColors sky;
    glm::vec3 ambient{0.42f, 0.45f, 0.50f};
};

State& state() {
    // Built on first call, so it is ready even for code that runs during static initialisation.
    static State s;
    return s;
}

const StaticState::Registration kReset(&RenderSettings::reset);

}  // namespace

bool RenderSettings::fog() { return state().fog; }
void RenderSettings::setFog(bool on) { state().fog = on; }
FogMode RenderSettings::fogMode() { return state().mode; }
void RenderSettings::setFogMode(FogMode mode) { state().mode = mode; }
float RenderSettings::fogDensity() { return state().density; }
void RenderSettings::setFogDensity(float density) { state().density = std::max(density, 0.0f); }
const glm::vec4& RenderSettings::fogColor() { return state().color; }
void RenderSettings::setFogColor(const glm::vec4& color) { state().color = color; }
float RenderSettings::fogStartDistance() { return state().start; }
float RenderSettings::fogEndDistance() { return state().end; }
void RenderSettings::setFogDistances(float start, float end) {
    state().start = start;
    // Keeps the end past the start, so the linear ramp has a positive width.
    state().end = std::max(end, start + 1e-3f);
}

float RenderSettings::fogReferenceFieldOfView() { return state().fogReference; }
void RenderSettings::setFogReferenceFieldOfView(float degrees) {
    // 0 switches the scaling off; the cap at 179 keeps the half angle below 90 degrees, where the
    // tangent has no bound.
    state().fogReference = std::clamp(degrees, 0.0f, 179.0f);
}
float RenderSettings::fogDistanceScale(float fieldOfView) {
    const float reference = state().fogReference;
    if (reference <= 0.0f || fieldOfView >= reference) return 1.0f;
    // With reference 60 and a field of view of 30, tan 15 / tan 30 is about 0.46, so a surface 100
    // units away is fogged as if at 46.
    return std::tan(glm::radians(fieldOfView) * 0.5f) / std::tan(glm::radians(reference) * 0.5f);
}

float RenderSettings::fogRemaining(float distance) {
    const State& s = state();
    if (!s.fog) return 1.0f;
    const float d = std::max(distance, 0.0f);
    switch (s.mode) {
        case FogMode::Linear:
            // With start 0 and end 300, a distance of 75 keeps 0.75 of the surface colour; nearer
            // than start keeps all, beyond end none.
            return std::clamp((s.end - d) / std::max(s.end - s.start, 1e-4f), 0.0f, 1.0f);
        case FogMode::Exponential:
            return std::exp(-s.density * d);
        case FogMode::ExponentialSquared:
            return std::exp(-(s.density * d) * (s.density * d));
    }
    return 1.0f;
}

const MaterialPtr& RenderSettings::skybox() { return state().skybox; }
void RenderSettings::setSkybox(MaterialPtr sky) { state().skybox = std::move(sky); }
const SkyColors& RenderSettings::skyColors() { return state().sky; }
void RenderSettings::setSkyColors(const SkyColors& colors) { state().sky = colors; }
const SkyColors& RenderSettings::activeSkyColors() {
    return state().skybox ? state().skybox->sky : state().sky;
}

const glm::vec3& RenderSettings::ambientLight() { return state().ambient; }
void RenderSettings::setAmbientLight(const glm::vec3& color) { state().ambient = color; }

void RenderSettings::reset() { state() = State{}; }

}  // namespace platform::render
