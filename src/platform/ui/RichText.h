#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform::ui {

// One stretch of text with the same style. Unset fields take the widget's own
// value (its font size, colour, boldness).
struct TextRun {
    std::string text;
    std::optional<int> size;
    std::optional<glm::vec4> color;
    bool bold = false;

    bool operator==(const TextRun&) const = default;
};

// The markup tags <size=N>, <color=#RRGGBB> / <color=#RRGGBBAA> and <b>, each
// closed by </size>, </color>, </b>. Tags nest; an unclosed tag lasts to the
// end. A tag that is malformed, unknown or closes something not open is kept
// as plain text, as is a lone '<'.
class RichText {
public:
    static std::vector<TextRun> parse(std::string_view markup);
    // The text without any recognised tag.
    static std::string plain(std::string_view markup);
    // "#RRGGBB" or "#RRGGBBAA" (also without '#'), hex digits of either case.
    [[nodiscard]] static std::optional<glm::vec4> parseColor(std::string_view hex);
};

}  // namespace platform::ui
