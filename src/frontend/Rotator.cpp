#include "frontend/Rotator.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void Rotator::onFrame() { transform().rotate({0.0f, 0.0f, speed * platform::Time::deltaTime()}); }
