#include "wildlife/CheckAIWorking.h"

#include "platform/core/Engine.h"
#include "platform/ai/AnimalAI.h"

void CheckAIWorking::onFrame() {
    if (!getComponent<platform::ai::AnimalAI>()) engine().destroy(&gameObject());
}
