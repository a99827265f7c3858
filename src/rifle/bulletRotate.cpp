#include "rifle/bulletRotate.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void bulletRotate::onFrame() {
    transform().rotate(glm::vec3(0.0f, 0.0f, kDegreesPerSecond * platform::Time::deltaTime()));
}
