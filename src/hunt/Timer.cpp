#include "hunt/Timer.h"

#include <algorithm>
#include <cmath>

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"

Timer* Timer::timemanager = nullptr;

namespace {
const platform::StaticState::Registration registration(&Timer::resetStatics);
}  // namespace

void Timer::resetStatics() { timemanager = nullptr; }

void Timer::onCreate() {
    time = kDefaultTime;
    timemanager = this;
    platform::Time::setTimeScale(kBriefingTimeScale);
}

void Timer::onDestroy() {
    if (timemanager == this) timemanager = nullptr;
}

void Timer::onFrame() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    // The text shows the time from before this frame's step; seconds are
    // rounded and not padded (125 s reads 2:5).
    // Clamped so that a corrupt value cannot make the truncation undefined.
    const float shown = std::isfinite(time) ? std::clamp(time, -1.0e9f, 1.0e9f) : 0.0f;
    minutes = std::to_string(static_cast<int>(shown) / 60);
    seconds = std::to_string(std::lround(std::fmod(shown, 60.0f)));
    if (auto* label = timerText.get()) label->setText(minutes + ":" + seconds);
    time -= platform::Time::deltaTime();
    if (time < kRedBelow) {
        if (auto* label = timerText.get()) label->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    if (time <= 0.0f && !GlobalScripts::timeOver) {
        GlobalScripts::timeOver = true;
        if (platform::GameObject* notice = Timeup.get()) notice->setActive(true);
        if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance.get()) ui->Level_Failed();
    }
}
