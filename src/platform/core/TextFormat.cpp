/*
 * Fills numbered placeholders in a pattern and turns floating-point values into text that does not
 * depend on the locale.
 */
#include "platform/core/TextFormat.h"

#include <charconv>
#include <vector>

namespace platform {
namespace {

// Kept generic so a float is converted as a float: 0.1f gives "0.1", while widening it to double
// first would print the extra digits.
template <class T>
std::string shortest(T value) {
    char digits[64];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return ec == std::errc() ? std::string(digits, end) : std::string();
}

}  // namespace

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> list(args);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                const char* first = pattern.data() + i + 1;
                const char* last = pattern.data() + close;
                const auto [end, ec] = std::from_chars(first, last, index);
                // The whole text between the braces must be an index in range. "{1x}", or "{7}"
                // with two arguments, fails here, so the brace is copied and scanning goes on at
                // the next character.
                if (ec == std::errc() && end == last && index < list.size()) {
                    out += list[index];
                    // Skips the placeholder; inserted text is not scanned again.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string decimalText(double value) { return shortest(value); }
std::string decimalText(float value) { return shortest(value); }

}  // namespace platform
