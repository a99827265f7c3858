/*
 * Turns the model each frame; 0.02 s gives 20 degrees.
 */
#include "rifle/bulletRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void bulletRotate::onFrame() {
    transform().rotate(glm::vec3(0.0f, 0.0f, kDegreesPerSecond * platform::Time::deltaTime()));
}
