/*
 * Tests the running game against a fixed list of rules and returns a short text for the first one
 * broken, or nullopt when all hold. Most rules look only at the present state; the one on unlocked
 * levels compares with earlier calls, so one object must serve the whole run.
 */
#include "app/PlayInvariants.h"

#include <algorithm>
#include <cmath>

#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "progress/CoinBalance.h"
#include "progress/PrefKeys.h"
#include "rifle/Gun.h"

std::optional<std::string> PlayInvariants::check(platform::Engine& engine) {
    std::size_t rifles = 0;
    for (const Gun* gun : engine.findObjectsOfType<Gun>()) rifles += gun->isActiveAndEnabled() ? 1 : 0;
    if (rifles > 1) return std::to_string(rifles) + " live rifles";

    const float scale = platform::Time::timeScale();
    // The finite test is needed because NaN compares false with both limits and would pass them.
    if (!std::isfinite(scale) || scale < 0.0f || scale > 1.0f) return "time scale " + std::to_string(scale);
    if (GamePlay_UI_Handler::instance == nullptr && scale != 1.0f) {
        return "time scale " + std::to_string(scale) + " outside the hunt";
    }
    if (scale < kHeld) {
        auto* ui = engine.system<platform::ui::UiSystem>();
        if (!ui || ui->reachable().empty()) {
            return "the game is held (time scale " + std::to_string(scale) + ") with nothing to press";
        }
    }
    const float step = platform::Time::fixedDeltaTime();
    if (!std::isfinite(step) || step <= 0.0f) return "fixed step " + std::to_string(step);

    if (const int coins = CoinBalance::get(); coins < 0) return "coin balance " + std::to_string(coins);

    const int unlocked = platform::Prefs::getInt(progress::keys::Unlocked);
    // The first call only records a value to compare with. Later ones allow a drop from above
    // kLastLevel, but not to below kLastLevel.
    if (seenUnlocked_ && unlocked < std::min(highestUnlocked_, kLastLevel)) {
        return "\"Unlocked\" lowered from " + std::to_string(highestUnlocked_) + " to " +
               std::to_string(unlocked);
    }
    highestUnlocked_ = seenUnlocked_ ? std::max(highestUnlocked_, unlocked) : unlocked;
    seenUnlocked_ = true;
    return std::nullopt;
}
