/*
 * Drives the game with weighted random input, at most one new action per frame. At the start of
 * each frame it checks the invariants, runs the releases that have come due, looks for dead ends,
 * and acts only when busyFrames_ has run out. Held keys and buttons are let go through later_,
 * keyed by frame number, so a hold can outlast the action that began it. Both ways to end, a
 * broken rule or all actions done, go through finish, which prints the summary and asks the engine
 * to quit.
 */
#include "app/MonkeyDriver.h"

#include <array>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Presentation.h"

using platform::input::Key;

namespace {

enum class Action {
    TapWidget,
    TapAnywhere,
    Drag,
    Look,
    Key,
    MouseButton,
    Wheel,
    Pause,
    Resize,
    QuitRequest,
    Wait
};

struct Weighted {
    Action action;
    int weight;
};

constexpr std::array<Weighted, 11> kActions = {{
    {Action::TapWidget, 30},
    {Action::TapAnywhere, 8},
    {Action::Drag, 12},
    {Action::Look, 10},
    {Action::Key, 10},
    {Action::MouseButton, 8},
    {Action::Wheel, 5},
    {Action::Pause, 4},
    {Action::Resize, 2},
    {Action::QuitRequest, 1},
    {Action::Wait, 10},
}};

// The keys a player of this game presses, and a few a player presses anyway.
constexpr std::array<Key, 14> kKeys = {Key::Escape, Key::R,       Key::Q,      Key::LeftShift, Key::Space,
                                       Key::Return, Key::Tab,     Key::W,      Key::A,         Key::S,
                                       Key::D,      Key::UpArrow, Key::Digit1, Key::F1};

// Window sizes a player may give the game: phones both ways up, tablets,
// desktops, and a sliver.
constexpr std::array<std::array<int, 2>, 7> kSizes = {
    {{1280, 720}, {720, 1280}, {2400, 1080}, {800, 480}, {1920, 1080}, {1024, 768}, {320, 200}}};

constexpr std::size_t kRecentActions = 12;

}  // namespace

MonkeyDriver::MonkeyDriver(std::uint64_t actions, std::uint64_t seed)
    : actions_(actions), seed_(seed), random_(seed) {}

// Both ends are included, so callers pass size() - 1 for an index, and low must not exceed high.
// The seed fixes the generator's sequence, but how a distribution maps it can differ between
// standard libraries.
int MonkeyDriver::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

float MonkeyDriver::real(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
}

// act raises actionsDone_ before it notes anything, so actions count from 1; a dead end carries
// the number of the last action before it.
void MonkeyDriver::note(std::string what) {
    recent_.push_back("#" + std::to_string(actionsDone_) + " " + what);
    if (recent_.size() > kRecentActions) recent_.pop_front();
}

void MonkeyDriver::beginFrame(platform::Engine& engine) {
    if (done_) return;
    // frames_ is already 1 in the rest of the first frame, and the due frames in later_ are
    // counted from the same number.
    if (frames_++ == 0) {
        // Every quit request of the game is answered "no", but the monkey's last.
        engine.setQuitQuestion([this] {
            if (quitting_) return true;
            ++quitsRefused_;
            return false;
        });
    }
    if (const std::string& name = engine.scenes().activeSceneName(); name != scene_) {
        scene_ = name;
        ++sceneLoads_[name];
        framesWithoutWidgets_ = 0;
    }
    // Checked before any step or action of this frame, so a failure comes from what happened up to
    // the end of the previous one.
    if (auto broken = invariants_.check(engine)) {
        failed_ = true;
        return finish(engine, "invariant broken in scene " + scene_ + ": " + *broken);
    }
    // The map is sorted by due frame, so the earliest step is at the front and the loop can stop
    // at the first one still ahead. Each step is moved out and erased before it runs, so its entry
    // is gone even if the step adds to later_.
    while (!later_.empty() && later_.begin()->first <= frames_) {
        auto step = std::move(later_.begin()->second);
        later_.erase(later_.begin());
        step();
    }
    // Waits for the pending releases and idle frames as well, so every scheduled release has run
    // and the effects of the last action have been through the invariant check.
    if (actionsDone_ >= actions_ && later_.empty() && busyFrames_ == 0)
        return finish(engine, "invariants held");

    auto* ui = engine.system<platform::ui::UiSystem>();
    const bool nothingToPress = !ui || ui->reachable().empty();
    // Below kHeld, having nothing to press is a broken invariant rather than a dead end, so only
    // running time counts here. The count must stand before the busy check below, or idle frames
    // would be left out of it.
    if (nothingToPress && platform::Time::timeScale() >= PlayInvariants::kHeld &&
        !engine.scenes().loadPending()) {
        if (++framesWithoutWidgets_ >= kDeadEndFrames) {
            ++deadEnds_[scene_];
            note("dead end in " + scene_ + ": on to the menu");
            engine.scenes().loadScene(kMenuBuildIndex);
            framesWithoutWidgets_ = 0;
        }
    } else {
        framesWithoutWidgets_ = 0;
    }
    // A value of 2 set in frame 10 idles frames 11 and 12, and the next action comes in frame 13.
    if (busyFrames_ > 0) {
        --busyFrames_;
        return;
    }
    if (actionsDone_ < actions_) act(engine);
}

void MonkeyDriver::act(platform::Engine& engine) {
    auto* input = platform::input::InputSystem::current();
    // Leaves before actionsDone_ rises, so the action is not lost but tried again in the next
    // frame.
    if (!input) return;
    platform::input::ScriptedInput& hands = input->scripted();
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    auto anywhere = [&] { return glm::vec2(real(0.0f, width - 1.0f), real(0.0f, height - 1.0f)); };
    auto where = [](glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };

    int total = 0;
    for (const Weighted& w : kActions) total += w.weight;
    // Each weight is taken off pick until it falls inside one. The weights add up to 100, so a
    // pick of 40 becomes 10 after TapWidget and 2 after TapAnywhere, which is below 12 and gives
    // Drag.
    int pick = between(0, total - 1);
    Action action = Action::Wait;
    for (const Weighted& w : kActions) {
        if (pick < w.weight) {
            action = w.action;
            break;
        }
        pick -= w.weight;
    }
    ++actionsDone_;
    switch (action) {
        case Action::TapWidget: {
            auto* ui = engine.system<platform::ui::UiSystem>();
            const auto widgets = ui ? ui->reachable() : std::vector<platform::ui::UiSystem::Reachable>{};
            // With no widget in reach the case falls through and becomes a tap anywhere, still
            // counted as one action.
            if (!widgets.empty()) {
                const auto& widget = widgets[static_cast<std::size_t>(between(0, int(widgets.size()) - 1))];
                // Near the middle, as a thumb lands; the middle itself is known to reach it.
                const glm::vec2 p = widget.point + glm::vec2(real(-0.2f, 0.2f) * widget.rect.width,
                                                             real(-0.2f, 0.2f) * widget.rect.height);
                hands.tapAt(p);
                note("tap " + widget.selectable->gameObject().name() + " at " + where(p));
                busyFrames_ = 2;
                break;
            }
            [[fallthrough]];
        }
        case Action::TapAnywhere: {
            const glm::vec2 p = anywhere();
            hands.tapAt(p);
            note("tap at " + where(p));
            busyFrames_ = 2;
            break;
        }
        case Action::Drag: {
            const glm::vec2 from = anywhere(), to = anywhere();
            const int frames = between(3, 40);
            hands.drag(from, to, frames);
            note("drag " + where(from) + " to " + where(to) + " over " + std::to_string(frames) + " frames");
            // Covers the whole drag and two frames more, so no other action starts while the
            // pointer is still moving.
            busyFrames_ = frames + 2;
            break;
        }
        case Action::Look: {
            const float x = real(-12.0f, 12.0f), y = real(-12.0f, 12.0f);
            hands.setAxis("Mouse X", x);
            hands.setAxis("Mouse Y", y);
            note("look " + std::to_string(x) + "," + std::to_string(y));
            busyFrames_ = 1;
            break;
        }
        case Action::Key: {
            const Key key = kKeys[static_cast<std::size_t>(between(0, int(kKeys.size()) - 1))];
            const int hold = between(1, 30);
            hands.pressKey(key);
            // With frames_ at 100 and a hold of 5, the key is let go at the start of frame 105.
            // The step refers to the input system's own ScriptedInput, which must therefore still
            // exist by then.
            later_.emplace(frames_ + static_cast<std::uint64_t>(hold),
                           [&hands, key] { hands.releaseKey(key); });
            note("key " + std::to_string(static_cast<int>(key)) + " held " + std::to_string(hold) +
                 " frames");
            // Can be shorter than the hold, so further actions may come while the key is still
            // down, such as a tap with W held.
            busyFrames_ = between(1, hold);
            break;
        }
        case Action::MouseButton: {
            const int button = between(0, 1);
            const glm::vec2 p = anywhere();
            const int hold = between(1, 20);
            // The pointer is moved first, so that the press happens at p and not where the last
            // action left it.
            hands.setMousePosition(p);
            hands.mouseButton(button, true);
            later_.emplace(frames_ + static_cast<std::uint64_t>(hold),
                           [&hands, button] { hands.mouseButton(button, false); });
            note("mouse button " + std::to_string(button) + " at " + where(p) + " held " +
                 std::to_string(hold));
            busyFrames_ = between(1, hold);
            break;
        }
        case Action::Wheel: {
            const float notches = static_cast<float>(between(-3, 3));
            hands.wheel(notches);
            note("wheel " + std::to_string(int(notches)));
            busyFrames_ = 1;
            break;
        }
        case Action::Pause:
            hands.tapKey(Key::Escape);
            note("pause (Escape)");
            busyFrames_ = 2;
            break;
        case Action::Resize: {
            const auto& size = kSizes[static_cast<std::size_t>(between(0, int(kSizes.size()) - 1))];
            platform::window::Presentation::resizeWindow(engine, size[0], size[1]);
            note("resize to " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            busyFrames_ = 2;
            break;
        }
        case Action::QuitRequest:
            // quitting_ is still false here, so the question set in the first frame answers no and
            // counts the request.
            engine.quit();
            note("quit request, answered no");
            busyFrames_ = 1;
            break;
        case Action::Wait:
            busyFrames_ = between(1, 90);
            note("wait " + std::to_string(busyFrames_) + " frames");
            break;
    }
}

void MonkeyDriver::finish(platform::Engine& engine, const std::string& verdict) {
    done_ = true;
    std::string scenes;
    // The map lists scenes by name with their load counts, in the form "A 2, B 3"; a scene without
    // a name is shown as "(none)".
    for (const auto& [name, loads] : sceneLoads_) {
        scenes += (scenes.empty() ? "" : ", ") + (name.empty() ? std::string("(none)") : name) + " " +
                  std::to_string(loads);
    }
    std::string line = "monkey: " + std::to_string(actionsDone_) + " actions in " + std::to_string(frames_) +
                       " frames (seed " + std::to_string(seed_) + "): " + verdict +
                       "; scenes loaded: " + scenes +
                       "; quit requests answered no: " + std::to_string(quitsRefused_);
    for (const auto& [name, count] : deadEnds_) line += "; dead end: " + name + " " + std::to_string(count);
    std::printf("%s\n", line.c_str());
    if (failed_) {
        std::string recent;
        for (const std::string& a : recent_) recent += (recent.empty() ? "" : "; ") + a;
        std::printf("monkey: the last actions: %s\n", recent.c_str());
    }
    std::fflush(stdout);
    // Must be set before quit(), since the quit question reads it; otherwise this last request
    // would be refused like the others and, with done_ set, not be made again.
    quitting_ = true;
    engine.quit();
}
