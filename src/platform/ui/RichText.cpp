/*
 * Splits markup into runs of equally styled text. The parser scans byte by byte with a stack of
 * open tags: a recognised tag ends the current run and changes the stack, and the next run takes
 * its style from the tags still open. Whatever parseTag rejects is copied as text, so bad markup
 * is not an error. The plain text is built from the same runs, so both results agree on what
 * counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace platform::ui {
namespace {

enum class TagKind { Bold, Size, Color };

struct OpenTag {
    TagKind kind;
    int size = 0;
    glm::vec4 color{1.0f};
};

struct Tag {
    bool closing = false;
    TagKind kind = TagKind::Bold;
    int size = 0;
    glm::vec4 color{1.0f};
};

std::string_view unquote(std::string_view v) {
    // The size check stops a lone quote from matching itself as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<glm::vec4> namedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        glm::vec4 rgba;
    };
    static constexpr std::array<Named, 12> kNames{{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
    }};
    for (const Named& n : kNames) {
        // The match is exact and case-sensitive, so "Red" is no colour and its tag stays in the
        // text.
        if (n.name == name) return n.rgba;
    }
    return std::nullopt;
}

// The text between '<' and '>'.
std::optional<Tag> parseTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "b") {
            tag.kind = TagKind::Bold;
        } else if (body == "size") {
            tag.kind = TagKind::Size;
        } else if (body == "color") {
            tag.kind = TagKind::Color;
        } else {
            return std::nullopt;
        }
        return tag;
    }
    // A default Tag is already an opening bold one.
    if (body == "b") return tag;
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = unquote(body.substr(eq + 1));
    if (name == "size") {
        int n = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The number must fill the whole value: "12px" is rejected, as are an empty value, zero,
        // negatives and numbers too large for int.
        if (ec != std::errc() || ptr != value.data() + value.size() || n <= 0) return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = n;
        return tag;
    }
    if (name == "color") {
        // Inside a tag, hex needs its '#'; without it the value is looked up as a name, although
        // parseColor itself would take it.
        std::optional<glm::vec4> c =
            !value.empty() && value.front() == '#' ? RichText::parseColor(value) : namedColor(value);
        if (!c) return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *c;
        return tag;
    }
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<glm::vec4> RichText::parseColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // The even length is what lets the loop read hex[i + 1]. With six digits the alpha channel
    // keeps its 1.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#FF8000" gives 255, 128 and 0, so 1.0, about 0.502 and 0.0.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<TextRun> RichText::parse(std::string_view markup) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    TextRun current;

    const auto styleNow = [&] {
        TextRun style;
        // Goes from the outermost tag to the innermost, so the innermost wins. Once a size 30
        // inside a size 20 is closed, 20 applies again without having been saved anywhere.
        for (const OpenTag& t : stack) {
            if (t.kind == TagKind::Bold) style.bold = true;
            if (t.kind == TagKind::Size) style.size = t.size;
            if (t.kind == TagKind::Color) style.color = t.color;
        }
        return style;
    };
    const auto flush = [&] {
        // Skipping empty text means that adjacent tags produce no empty runs.
        if (!current.text.empty()) runs.push_back(current);
        current = styleNow();
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '<') {
            const std::size_t close = markup.find('>', i + 1);
            const std::size_t nextOpen = markup.find('<', i + 1);
            // Another '<' before the '>' means this one opens no tag. In "a < b" followed by a
            // bold tag, the first '<' stays text and the bold tag is still found.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                if (std::optional<Tag> tag = parseTag(markup.substr(i + 1, close - i - 1))) {
                    bool applied = true;
                    if (!tag->closing) {
                        flush();
                        stack.push_back(OpenTag{tag->kind, tag->size, tag->color});
                    } else if (!stack.empty() && stack.back().kind == tag->kind) {
                        flush();
                        stack.pop_back();
                    } else {
                        // A closing tag matches only the innermost open one, so closing bold while
                        // a size opened inside it is still open leaves that closing tag as text.
                        applied = false;
                    }
                    if (applied) {
                        // flush() took the style from the stack before it changed, so it has to be
                        // worked out again here.
                        current = styleNow();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Copying single bytes keeps UTF-8 intact, as '<' and '>' never occur inside a multi-byte
        // sequence.
        current.text += c;
        ++i;
    }
    // No tag follows the last run to flush it.
    if (!current.text.empty()) runs.push_back(current);
    return runs;
}

std::string RichText::plain(std::string_view markup) {
    std::string out;
    for (const TextRun& r : parse(markup)) out += r.text;
    return out;
}

}  // namespace platform::ui
