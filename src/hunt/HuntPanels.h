#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

class GamePlay_UI_Handler;
class Timer;

// Builders of the hunt scene's heads-up display: the canvas, the countdown
// and the flow controller with its panels, labels, bars and buttons. The
// "Game_Play" builder and the tests use the same calls.
//
// Creation order matters: the countdown first (its creation sets the 300 s
// default that the set-up overwrites), then the set-up (LevelsContoller),
// then the flow controller, whose start hook writes the briefing after the
// set-up has spawned. Fields are filled before the creation hooks run, so
// the calls belong inside a scene build (or an Engine::HookDeferral).
class HuntPanels {
public:
    struct Options {
        // Kill target per level.
        std::vector<int> kills;
        // Rifle objects per rifle number; only the selected one stays on.
        std::vector<platform::ObjectRef> gunsModel;
        std::vector<platform::ObjectRef> dummyGuns;
    };

    // A screen-filling root canvas for the hunt's widgets.
    static platform::GameObject* canvas(platform::Engine& engine);
    // "Timer": the countdown label at the top of the screen and the hidden
    // time-up notice.
    static Timer* buildCountdown(platform::Engine& engine, platform::GameObject& canvas);
    // "GameController" (tag "GameController") with the flow controller, and
    // under canvas: the kill display and coin balance (top right), the pause
    // button, the hit texts (above the reticle), the blood overlay, the
    // banner group and the briefing, pause, success, failure and loading
    // panels with their buttons bound to it; the pause and outcome panels
    // carry a result line. The countdown's time-up notice (built before, under
    // canvas) moves onto the failure panel, above its dimming.
    static GamePlay_UI_Handler* build(platform::Engine& engine, platform::GameObject& canvas,
                                      const Options& options);

    // A label object under parent; the Text is its only widget.
    static platform::GameObject* label(platform::Engine& engine, platform::GameObject& parent,
                                       const std::string& name, const std::string& text, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size, int fontSize = 28);
};
