#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Puts args[i] in place of every "{i}" of pattern. Other text, and a "{i}"
// with no argument i, stay as they are.
std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// The shortest decimal text that reads back as the same value: "10",
// "12.5", "0.1", "1e+21".
std::string decimalText(double value);
std::string decimalText(float value);

}  // namespace platform
