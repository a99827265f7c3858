#pragma once

#include <cstdint>

#include "platform/input/Key.h"

namespace platform::window {

// The game's key for an SDL key code (SDL_Keycode), or Key::None.
input::Key keyFromSdl(std::int32_t keycode);

}  // namespace platform::window
