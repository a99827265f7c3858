#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::render {

// An RGBA image made in code (8 bits per channel, straight alpha, row 0 at
// the top), used by materials. After editing pixels call markChanged() so
// that the renderer uploads it again.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // A width x height texture filled with one colour given as 0xRRGGBBAA.
    static std::shared_ptr<Texture> solid(int width, int height, std::uint32_t rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Repeat (default) or clamp outside 0..1; linear (default) or nearest filtering.
    bool repeat = true;
    bool smooth = true;

    void markChanged() { ++version_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform::render
