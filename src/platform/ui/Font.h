#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/DrawList.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace platform::ui {

class Sprite;
struct TextRun;

// A TrueType face baked into a glyph atlas (printable ASCII and Latin-1) at a
// fixed pixel height and scaled to any size when drawn. A font file that is
// missing or unreadable logs one line; the font then lays text out with a
// fixed advance of 0.55 x size and draws nothing for the glyphs.
class Font {
public:
    // The shared regular and bold DejaVu faces, loaded on first use.
    static Font& regular();
    static Font& bold();
    static Font& get(bool bold) { return bold ? Font::bold() : regular(); }
    // Frees the shared faces (they load again on next use).
    static void reset();

    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return loaded_; }
    // Horizontal advance of one codepoint at size pixels, kerning excluded.
    // A codepoint outside the atlas is laid out and drawn as '?'.
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    // Distance from the top of a line to the baseline, at size pixels.
    float ascent(float size) const;
    float lineHeight(float size) const;
    // Width of one line of plain text (UTF-8).
    float measure(const std::string& utf8, float size) const;
    const std::shared_ptr<Sprite>& atlas() const { return atlas_; }

    struct Glyph {
        // Offsets and size in pixels at the baked height; uv in the atlas.
        glm::vec2 offset{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };
    const Glyph* glyph(char32_t codepoint) const;
    float bakedHeight() const { return bakedHeight_; }

private:
    std::shared_ptr<Sprite> atlas_;
    std::vector<Glyph> glyphs_;  // codepoints 32..255
    // The pairs of those codepoints that kern, in font units, by pair: read
    // whole at load so that the face's file need not stay in memory.
    struct Kern {
        std::uint16_t pair;  // (left - 32) * 256 + (right - 32)
        std::int16_t units;
    };
    std::vector<Kern> kerning_;
    float bakedHeight_ = 48.0f;
    float bakedScale_ = 0.0f;
    float ascent_ = 0.8f;   // per pixel of size
    float lineGap_ = 1.2f;  // line height per pixel of size
    bool loaded_ = false;
};

}  // namespace platform::ui
