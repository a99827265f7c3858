/*
 * Scaling by frame time makes the speed independent of frame rate: at 160, a 0.02 s frame turns
 * 3.2 degrees.
 */
#include "frontend/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rotator::onFrame() { transform().rotate({0.0f, 0.0f, speed * platform::Time::deltaTime()}); }
