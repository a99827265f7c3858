#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Text;
}

// The level countdown. Its creation sets the 300 s default and slows time to
// 1e-7 behind the briefing; the set-up, created after it, writes the level's
// limit. It counts only while GameStarted is true and timeOver is false, turns
// the label red under 10 s and fails the level once at zero.
class Timer : public platform::ComponentOf<Timer> {
public:
    static Timer* timemanager;

    static constexpr float kDefaultTime = 300.0f;
    static constexpr float kBriefingTimeScale = 0.0000001f;
    static constexpr float kRedBelow = 10.0f;

    platform::Ref<platform::ui::Text> timerText;
    // Remaining game seconds.
    float time = kDefaultTime;
    platform::ObjectRef Timeup;
    std::string minutes;
    std::string seconds;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    static void resetStatics();
};
