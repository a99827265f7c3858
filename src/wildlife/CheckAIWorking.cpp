/*
 * Looks the kit up each frame and destroys the object without one.
 */
#include "wildlife/CheckAIWorking.h"

#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"

void CheckAIWorking::onFrame() {
    if (!getComponent<platform::ai::AnimalAI>()) engine().destroy(&gameObject());
}
