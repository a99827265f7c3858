#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

// Conversions between GLM and the float[3] of Recast and Detour; both use
// world axes as they are (Y up).
namespace platform::nav {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "glm::vec3 must be three packed floats");

inline const float* toDt(const glm::vec3& v) { return glm::value_ptr(v); }
inline float* toDt(glm::vec3& v) { return glm::value_ptr(v); }
inline glm::vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace platform::nav
