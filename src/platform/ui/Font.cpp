/*
 * Loads a TrueType file, packs its glyphs into one alpha atlas and answers metric questions for
 * any text size by scaling values taken at the baked height. All work on the file happens in the
 * constructor, which returns early with a fixed advance when reading, parsing or packing fails,
 * leaving no atlas and loaded_ false. The shared faces live in two static slots filled on first
 * request. Measuring adds up advances and kerning, which both treat codepoints outside the table
 * as '?'.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Utf8.h"

namespace platform::ui {
namespace {

constexpr char32_t kFirst = 32;
constexpr char32_t kLast = 255;
constexpr int kAtlasSize = 1024;
constexpr float kFixedAdvance = 0.55f;

const char* const kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::unique_ptr<Font>& slot(bool bold) {
    static std::unique_ptr<Font> regular;
    static std::unique_ptr<Font> boldFace;
    return bold ? boldFace : regular;
}

}  // namespace

Font& Font::regular() {
    std::unique_ptr<Font>& f = slot(false);
    if (!f) f = std::make_unique<Font>(kRegularPath);
    return *f;
}

Font& Font::bold() {
    std::unique_ptr<Font>& f = slot(true);
    if (!f) f = std::make_unique<Font>(kBoldPath);
    return *f;
}

// References handed out earlier by regular() or bold() dangle after this, so callers must fetch
// the face again.
void Font::reset() {
    slot(false).reset();
    slot(true).reset();
}

// All 224 entries (32 to 255) exist before anything can fail, so glyph() can index them even when
// the font did not load.
Font::Font(const std::string& path) : glyphs_(kLast - kFirst + 1) {
    // The face's file is needed only while the font loads.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    // The stream was opened at its end, so tellg gives the file size; a file that did not open
    // counts as 0 and leaves bytes empty.
    if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0; size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
    }
    // info keeps a pointer into bytes, so bytes must stay alive and unmoved until the kerning
    // lookups at the end.
    const bool parsed =
        !bytes.empty() && stbtt_GetNumberOfFonts(bytes.data()) > 0 &&
        stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) != 0;
    if (!parsed) {
        Log::error("ui: cannot load font " + path + "; text is laid out with a fixed advance");
        // Stored at the baked height like a real advance: 0.55 x 48 = 26.4, which advance() scales
        // to 11 at size 20.
        for (Glyph& g : glyphs_) g.advance = kFixedAdvance * bakedHeight_;
        return;
    }

    std::vector<unsigned char> alpha(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_packedchar> packed(glyphs_.size());
    stbtt_pack_context pack;
    bool ok = stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) != 0;
    if (ok) {
        ok = stbtt_PackFontRange(&pack, bytes.data(), 0, STBTT_POINT_SIZE(bakedHeight_),
                                 static_cast<int>(kFirst), static_cast<int>(glyphs_.size()),
                                 packed.data()) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!ok) {
        Log::error("ui: cannot bake font " + path + "; text is laid out with a fixed advance");
        for (Glyph& g : glyphs_) g.advance = kFixedAdvance * bakedHeight_;
        return;
    }

    // This must be the em mapping, because STBTT_POINT_SIZE packs the glyphs that way; the plain
    // pixel-height mapping would put metrics and kerning at another scale than the glyphs.
    bakedScale_ = stbtt_ScaleForMappingEmToPixels(&info, bakedHeight_);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * bakedScale_ / bakedHeight_;
    // Descent is normally negative, so subtracting it adds the depth below the baseline.
    lineGap_ = static_cast<float>(ascent - descent + gap) * bakedScale_ / bakedHeight_;

    // The atlas keeps only the rows the glyphs took, one byte a pixel (it is
    // held twice: here, shared with the overlay, and on the GPU).
    int rows = 1;
    for (const stbtt_packedchar& p : packed) rows = std::max(rows, static_cast<int>(p.y1) + 1);
    // A glyph ending at row 1024 would ask for 1025 rows, more than alpha holds.
    rows = std::min(rows, kAtlasSize);
    const float invX = 1.0f / static_cast<float>(kAtlasSize);
    // v is relative to the trimmed height, not to 1024, since the sprite holds only the kept rows.
    const float invY = 1.0f / static_cast<float>(rows);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = glyphs_[i];
        g.offset = {p.xoff, p.yoff};
        g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
        g.uvMin = {static_cast<float>(p.x0) * invX, static_cast<float>(p.y0) * invY};
        g.uvMax = {static_cast<float>(p.x1) * invX, static_cast<float>(p.y1) * invY};
        g.advance = p.xadvance;
    }

    const auto kept = static_cast<std::ptrdiff_t>(kAtlasSize) * rows;
    atlas_ = Sprite::create("font:" + path, kAtlasSize, rows, Sprite::Format::Alpha8,
                            std::vector<std::uint8_t>(alpha.begin(), alpha.begin() + kept));
    // Every pair is looked up once (about 2 ms a face); few of them kern.
    std::vector<int> glyphIndex(glyphs_.size());
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        glyphIndex[i] = stbtt_FindGlyphIndex(&info, static_cast<int>(kFirst + i));
    for (std::size_t left = 0; left < glyphs_.size(); ++left) {
        for (std::size_t right = 0; right < glyphs_.size(); ++right) {
            const int units = stbtt_GetGlyphKernAdvance(&info, glyphIndex[left], glyphIndex[right]);
            if (units == 0) continue;
            // Both loops rise and right stays below 256, so the keys are unique and already
            // sorted, as the binary search in kerning() needs. 'A' before 'V' is 33 * 256 + 54 =
            // 8502.
            kerning_.push_back({static_cast<std::uint16_t>(left * 256 + right),
                                static_cast<std::int16_t>(std::clamp(units, -32767, 32767))});
        }
    }
    kerning_.shrink_to_fit();
    loaded_ = true;
}

Font::~Font() = default;

const Font::Glyph* Font::glyph(char32_t codepoint) const {
    // Replacing the codepoint before the subtraction keeps the index within 0 to 223, so the
    // result is never null.
    if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
    return &glyphs_[codepoint - kFirst];
}

float Font::advance(char32_t codepoint, float size) const {
    return glyph(codepoint)->advance * size / bakedHeight_;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    const auto index = [](char32_t c) { return (c < kFirst || c > kLast ? U'?' : c) - kFirst; };
    const auto pair = static_cast<std::uint16_t>(index(left) * 256 + index(right));
    const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), pair,
                                     [](const Kern& k, std::uint16_t p) { return k.pair < p; });
    // lower_bound stops at the first key not below the wanted one, which may belong to another
    // pair.
    if (it == kerning_.end() || it->pair != pair) return 0.0f;
    // Font units times bakedScale_ are pixels at the baked height; the rest scales them to the
    // asked size.
    return static_cast<float>(it->units) * bakedScale_ * size / bakedHeight_;
}

float Font::ascent(float size) const { return ascent_ * size; }

float Font::lineHeight(float size) const { return lineGap_ * size; }

float Font::measure(const std::string& text, float size) const {
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::next(text, i);
        // Zero marks the start of the line, where no left neighbour exists to kern with.
        if (previous != 0) width += kerning(previous, cp, size);
        width += advance(cp, size);
        previous = cp;
    }
    return width;
}

}  // namespace platform::ui
