/*
 * Stores a picture as one block of bytes and edits it by copy-on-write. Each edit that goes
 * through makes sure the buffer belongs to this sprite alone, writes or replaces it, then raises
 * the version. Holders of an earlier sharedPixels buffer therefore keep the picture as it was when
 * they took it.
 */
#include "platform/ui/Sprite.h"

#include <atomic>

namespace platform::ui {
namespace {
// Atomic, so sprites created on different threads still get different ids. Counting starts at 1.
std::atomic<std::uint64_t> gNextId{1};
}

Sprite::Sprite(std::string name, int width, int height, glm::u8vec4 fill)
    : Sprite(std::move(name), width, height, Format::Rgba8, {}) {
    this->fill(fill);
    // fill has just raised the version to 2; a new sprite starts at 1 with either constructor.
    version_ = 1;
}

Sprite::Sprite(std::string name, int width, int height, Format format, std::vector<std::uint8_t> pixels)
    : name_(std::move(name)),
      width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      format_(format),
      id_(gNextId++) {
    // Makes the buffer match the size exactly, which the unchecked indexing below relies on: 3 x 2
    // RGBA needs 24 bytes.
    pixels.resize(byteCount(), 0);
    pixels_ = std::make_shared<std::vector<std::uint8_t>>(std::move(pixels));
}

std::shared_ptr<Sprite> Sprite::create(std::string name, int width, int height, glm::u8vec4 fill) {
    return std::make_shared<Sprite>(std::move(name), width, height, fill);
}

std::shared_ptr<Sprite> Sprite::create(std::string name, int width, int height, Format format,
                                       std::vector<std::uint8_t> pixels) {
    return std::make_shared<Sprite>(std::move(name), width, height, format, std::move(pixels));
}

std::size_t Sprite::byteCount() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
           render::bytesPerPixel(format_);
}

std::size_t Sprite::pixelIndex(int x, int y) const {
    // Widened before multiplying, so a large picture does not overflow int.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

std::vector<std::uint8_t>& Sprite::writable() {
    // A count above 1 means someone else holds the buffer, so the sprite moves to its own copy
    // before writing.
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint8_t>>(*pixels_);
    return *pixels_;
}

void Sprite::setPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t at = pixelIndex(x, y);
    // Fetched after the range check, so an ignored pixel does not cost a copy.
    std::vector<std::uint8_t>& px = writable();
    if (format_ == Format::Alpha8) {
        px[at] = rgba.a;
    } else {
        for (int c = 0; c < 4; ++c) px[at * 4u + static_cast<std::size_t>(c)] = rgba[c];
    }
    ++version_;
}

glm::u8vec4 Sprite::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::size_t at = pixelIndex(x, y);
    const std::vector<std::uint8_t>& px = *pixels_;
    if (format_ == Format::Alpha8) return {255, 255, 255, px[at]};
    return {px[at * 4u], px[at * 4u + 1u], px[at * 4u + 2u], px[at * 4u + 3u]};
}

void Sprite::setPixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != byteCount()) return;
    // A new buffer replaces the old one, whose holders see no change.
    pixels_ = std::make_shared<std::vector<std::uint8_t>>(std::move(pixels));
    ++version_;
}

void Sprite::fill(glm::u8vec4 rgba) {
    // Every byte is overwritten: a shared buffer is left to its holders, not copied.
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint8_t>>(byteCount());
    std::vector<std::uint8_t>& px = *pixels_;
    const std::size_t step = render::bytesPerPixel(format_);
    for (std::size_t i = 0; i < px.size(); i += step) {
        if (format_ == Format::Alpha8) {
            px[i] = rgba.a;
        } else {
            for (std::size_t c = 0; c < 4; ++c) px[i + c] = rgba[static_cast<glm::length_t>(c)];
        }
    }
    ++version_;
}

}  // namespace platform::ui
