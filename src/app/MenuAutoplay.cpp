#include "app/MenuAutoplay.h"

#include <algorithm>

#include "frontend/MainMenuScript.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"

namespace {

constexpr int kLastLevel = 40;
// First level of each mission's list, and one past the last.
constexpr int kMissionStart[] = {0, 10, 20, 30, 41};
// Environment tiles in the order they are taken in turn.
const char* const kEnvironments[] = {"ForestChoice", "JungleChoice", "SnowChoice"};
const char* const kEnvironmentNames[] = {"forest", "jungle", "snow"};

const UiWidget* find(const std::vector<UiWidget>& seen, const std::string& name) {
    for (const UiWidget& w : seen) {
        if (w.name == name) return &w;
    }
    return nullptr;
}

int missionOf(int level) {
    int m = 0;
    while (m < 3 && level >= kMissionStart[m + 1]) ++m;
    return m;
}

}  // namespace

bool MenuAutoplay::tap(const std::vector<UiWidget>& seen, const std::string& name) {
    const UiWidget* w = find(seen, name);
    platform::input::InputSystem* input = platform::input::InputSystem::current();
    if (!w || !w->usable || !input) return false;
    input->scripted().tapAt({w->rect.x + w->rect.width * 0.5f, w->rect.y + w->rect.height * 0.5f});
    wait_ = paceFrames;
    return true;
}

void MenuAutoplay::onFrame() {
    if (GamePlay_UI_Handler::instance) {
        // In the hunt: note the outcome once, the hunt's driver does the rest.
        const bool won = engine().find("SuccessPanel") != nullptr;
        if (!sawOutcome_ && (won || engine().find("FailedPanel"))) {
            sawOutcome_ = true;
            if (won) target_ = std::min(target_ + 1, kLastLevel);
        }
        wait_ = paceFrames;
        return;
    }
    sawOutcome_ = false;
    // A new screen is looked at before it is touched.
    const MainMenuScript* shown = MainMenuScript::instance.get();
    const std::uint64_t menu = shown ? shown->gameObject().handle().key() : 0;
    if (menu != menu_) {
        menu_ = menu;
        wait_ = paceFrames;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    menuStep(UiSnapshot::take());
}

bool MenuAutoplay::menuStep(const std::vector<UiWidget>& seen) {
    if (tap(seen, "AcceptButton")) return true;
    if (find(seen, "loading")) return false;  // the hunt is loading
    if (tap(seen, "StartButton")) {
        ++hunts_;
        return true;
    }
    if (find(seen, "EnvironmentNext")) {
        if (!pickedEnvironment_) {
            pickedEnvironment_ = true;
            for (int k = 0; k < 3; ++k) {
                if (environment == kEnvironmentNames[k] && tap(seen, kEnvironments[k])) return true;
            }
            for (int k = 0; k < 3; ++k) {
                const int choice = (environment_ + k) % 3;
                if (tap(seen, kEnvironments[choice])) {
                    environment_ = choice + 1;
                    return true;
                }
            }
        }
        return tap(seen, "EnvironmentNext");
    }
    pickedEnvironment_ = false;
    const int mission = missionOf(target_);
    const std::string container = "Mission" + std::to_string(mission + 1) + "Levels";
    if (find(seen, container)) {
        // The level asked for, else the newest one of this list it may play.
        if (tap(seen, "Level" + std::to_string(target_ + 1))) return true;
        for (int level = kMissionStart[mission + 1] - 1; level >= kMissionStart[mission]; --level) {
            if (tap(seen, "Level" + std::to_string(level + 1))) {
                target_ = level;
                return true;
            }
        }
        return false;
    }
    if (find(seen, "Mission1")) return tap(seen, "Mission" + std::to_string(mission + 1));
    if (!lookedAtSettings_ && find(seen, "SettingsCard")) {
        lookedAtSettings_ = true;
        return tap(seen, "CloseSettings");
    }
    if (!lookedAtSettings_ && tap(seen, "SettingsButton")) return true;
    return tap(seen, "PlayButton");
}
