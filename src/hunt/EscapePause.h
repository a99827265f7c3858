#pragma once

#include "platform/core/Component.h"

// The desktop's pause key: Escape pauses a running level and resumes a
// paused one, as the on-screen pause and resume buttons do. It does nothing
// while the briefing, an outcome or the loading panel is up.
class EscapePause : public platform::ComponentOf<EscapePause> {
public:
    void onFrame() override;
};
