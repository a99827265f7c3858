#pragma once

#include "platform/core/Component.h"

// Removes its animal as soon as the animal carries no AI-kit brain
// (platform::ai::AnimalAI): checked every frame, so an animal that never had
// one is gone at the end of its first frame.
class CheckAIWorking : public platform::ComponentOf<CheckAIWorking> {
public:
    void onFrame() override;
};
