#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

// The settings panel of the menu, "SettingsPanel", built off: the graphics
// quality slider over the renderer's levels (each level a third of the track,
// its name beside it), the music and sound switches, a frame-rate readout
// switch and Close. SettingPanel does the work.
class SettingsScreen {
public:
    static platform::GameObject* build(platform::Engine& engine, platform::GameObject& canvas);
};

}  // namespace scenes
