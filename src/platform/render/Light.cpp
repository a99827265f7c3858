/*
 * Ties a light to the engine's RenderWorld while it is enabled and takes its direction from the
 * transform.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() { engine().systemOrAdd<RenderWorld>().add(*this); }
void Light::onDisable() { engine().systemOrAdd<RenderWorld>().remove(*this); }

}  // namespace platform::render
