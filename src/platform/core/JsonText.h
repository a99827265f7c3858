#pragma once

#include <string>

namespace platform {

// Appends text as a JSON string literal: quoted, with quotes, backslashes and
// control characters escaped. For the one-object-a-line files the game writes.
void appendJsonString(std::string& out, const std::string& text);

}  // namespace platform
