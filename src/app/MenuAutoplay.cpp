/*
 * Plays the menus one tap at a time. Each frame first passes several gates (an ad, a running hunt,
 * a new menu, a wait still counting down); only then is a snapshot taken and one action chosen
 * from the widgets in it. Which screen is open is judged by widget names alone, so the order of
 * those checks matters. A successful tap restarts wait_, which gives the screen time to change
 * before the next snapshot. What the armoury steps learn stays in rifles_ and inspect_ between
 * frames.
 */
#include "app/MenuAutoplay.h"

#include <algorithm>

#include "frontend/MainMenuScript.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/ads/AdScreen.h"
#include "platform/core/Engine.h"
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

// The number in a label such as "$ 15,000" or "RIFLE 2 / 6" (its first one).
int numberIn(const std::string& text) {
    int value = 0;
    bool digits = false;
    // Commas after the first digit are skipped and any other character ends the number: "$ 15,000"
    // gives 15000, "RIFLE 2 / 6" gives 2, and a text without digits gives 0.
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
        } else if (digits && c != ',') {
            break;
        }
    }
    return value;
}

// The search stops at 3, the last list: level 9 gives 0, level 10 gives 1 and level 40 gives 3.
int missionOf(int level) {
    int m = 0;
    while (m < 3 && level >= kMissionStart[m + 1]) ++m;
    return m;
}

}  // namespace

// Returns false and leaves wait_ alone when the widget is missing or not usable, so callers can
// try one name after another until a tap lands.
bool MenuAutoplay::tap(const std::vector<UiWidget>& seen, const std::string& name) {
    const UiWidget* w = find(seen, name);
    platform::input::InputSystem* input = platform::input::InputSystem::current();
    if (!w || !w->usable || !input) return false;
    input->scripted().tapAt({w->rect.x + w->rect.width * 0.5f, w->rect.y + w->rect.height * 0.5f});
    wait_ = paceFrames;
    return true;
}

void MenuAutoplay::onFrame() {
    // A full-screen ad covers everything; the hunt's driver closes it. The
    // screen beneath is looked at afresh once it is gone.
    if (engine().find(platform::ads::AdScreen::kFullScreenRoot)) {
        wait_ = paceFrames;
        return;
    }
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
    // Cleared only outside the hunt; otherwise a success panel would raise target_ once for each
    // frame it stays up.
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
    if (find(seen, "ArmouryHeader")) return armouryStep(seen);
    if (find(seen, "EnvironmentNext")) {
        // One tile tap per visit: the flag makes the next step press EnvironmentNext, and it is
        // cleared below once a step finds none of the screens above. When no tile can be tapped,
        // this same step goes straight on.
        if (!pickedEnvironment_) {
            pickedEnvironment_ = true;
            for (int k = 0; k < 3; ++k) {
                if (environment == kEnvironmentNames[k] && tap(seen, kEnvironments[k])) return true;
            }
            for (int k = 0; k < 3; ++k) {
                const int choice = (environment_ + k) % 3;
                if (tap(seen, kEnvironments[choice])) {
                    // Keeps the tile after the chosen one. With environment_ at 2 and snow locked,
                    // choice runs 2, then 0: forest is taken and 1 is stored, so jungle is tried
                    // first next time.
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
                // Falling back moves target_ too, so later wins count on from the level really
                // played: with target_ 14 and Level13 the newest usable one, it becomes 12.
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

// inspect_ walks from 0 (the drag) through 1, 2 and 3 (the three view buttons) to -1, which hands
// the next step back to the buying logic. A step that fails leaves it unchanged and is tried
// again.
bool MenuAutoplay::inspectStep(const std::vector<UiWidget>& seen) {
    // A close-up glides for about 2 s before the next look.
    constexpr int kLookFrames = 150;
    constexpr int kDragFrames = 20;
    const char* const views[] = {"ViewScope", "ViewMuzzle", "ViewTurntable"};
    if (inspect_ == 0) {
        const UiWidget* header = find(seen, "ArmouryHeader");
        const UiWidget* row = find(seen, "ViewTurntable");
        platform::input::InputSystem* input = platform::input::InputSystem::current();
        if (!header || !row || !input) return false;
        // Leftwards across the rifle, between the header and the view buttons.
        const float y = (header->rect.y + header->rect.height + row->rect.y) * 0.5f;
        const float x = header->rect.x + header->rect.width * 0.5f;
        input->scripted().drag({x + header->rect.width * 0.2f, y}, {x - header->rect.width * 0.2f, y},
                               kDragFrames);
        wait_ = paceFrames + kDragFrames;
        inspect_ = 1;
        return true;
    }
    if (!tap(seen, views[inspect_ - 1])) return false;
    // Must follow the tap, which has just set wait_ to paceFrames.
    wait_ = kLookFrames;
    inspect_ = inspect_ == 3 ? -1 : inspect_ + 1;
    return true;
}

bool MenuAutoplay::armouryStep(const std::vector<UiWidget>& seen) {
    if (inspect_ == -2) inspect_ = 0;
    if (inspect_ >= 0) return inspectStep(seen);
    const UiWidget* number = find(seen, "RifleNumber");
    const UiWidget* balance = find(seen, "coins");
    if (!number || !balance) return false;
    constexpr int kRifles = 6;
    const int shown = numberIn(number->text) - 1;
    if (shown < 0 || shown >= kRifles) return false;
    const UiWidget* price = find(seen, "CashRequired");
    // Prices are held at 2 or more because 0 and 1 already mean unseen and owned. The entry is
    // rewritten at each step that gets here, so a rifle just bought turns to 1 once its Selectbtn
    // is seen.
    rifles_[shown] = find(seen, "Selectbtn") ? 1 : std::max(2, price ? numberIn(price->text) : 2);
    const auto towards = [&](int rifle) {
        return tap(seen, rifle > shown ? "NextButton" : "PreviousButton");
    };
    for (int r = 0; r < kRifles; ++r) {
        if (rifles_[r] == 0) return tap(seen, "NextButton");
    }
    const int coins = numberIn(balance->text);
    for (int r = 0; r < kRifles; ++r) {
        if (rifles_[r] == 1) continue;
        // The lowest locked rifle decides, even if a higher one is cheaper: with 15000 coins and
        // entries 1, 20000, 9000, nothing is bought.
        if (rifles_[r] > coins) break;  // the next rifle still costs too much
        if (r != shown) return towards(r);
        if (!tap(seen, "GunsBuy")) return false;
        ++purchases_;
        inspect_ = 0;
        return true;
    }
    int best = 0;
    for (int r = 0; r < kRifles; ++r) {
        if (rifles_[r] == 1) best = r;
    }
    if (best != shown) return towards(best);
    if (!tap(seen, "StartButton")) return false;
    ++hunts_;
    return true;
}
