#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PixelFormat.h"

namespace platform::ui {

// A picture made in code, rows top to bottom: RGBA (8 bits per channel) or
// alpha only (one byte a pixel, white with that coverage: glyph atlases and
// masks, tinted by the colour they are drawn with). The id is unique in the
// process and the version rises on every change of the pixels, so a renderer
// can keep one texture per sprite and re-upload when the version moved.
//
// The pixels are shared with whoever draws them (sharedPixels) and never
// written while shared: an edit then copies them first, and the copy becomes
// the sprite's own.
class Sprite {
public:
    using Format = render::PixelFormat;

    Sprite(std::string name, int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
    // From its pixels, width * height * bytesPerPixel(format) bytes (a short
    // buffer is padded with transparent pixels, a long one cut).
    Sprite(std::string name, int width, int height, Format format, std::vector<std::uint8_t> pixels);
    static std::shared_ptr<Sprite> create(std::string name, int width, int height,
                                          glm::u8vec4 fill = {255, 255, 255, 255});
    static std::shared_ptr<Sprite> create(std::string name, int width, int height, Format format,
                                          std::vector<std::uint8_t> pixels);

    // Linear filtering when scaled (true), or nearest, for crisp pixel art.
    bool smooth = true;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    const std::vector<std::uint8_t>& pixels() const { return *pixels_; }
    render::PixelBuffer sharedPixels() const { return pixels_; }

    // Out-of-range coordinates are ignored / read as transparent black. An
    // alpha-only sprite keeps only the alpha of what is set.
    void setPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 pixel(int x, int y) const;
    // Replaces every pixel (in the sprite's format); a buffer of the wrong size is ignored.
    void setPixels(std::vector<std::uint8_t> pixels);
    void fill(glm::u8vec4 rgba);

private:
    std::size_t byteCount() const;
    // Of pixel (x, y) inside the picture, counted in pixels from the first.
    std::size_t pixelIndex(int x, int y) const;
    std::vector<std::uint8_t>& writable();

    std::string name_;
    int width_;
    int height_;
    Format format_ = Format::Rgba8;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::shared_ptr<std::vector<std::uint8_t>> pixels_;
};

}  // namespace platform::ui
