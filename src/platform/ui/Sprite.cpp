#include "platform/ui/Sprite.h"

#include <atomic>

namespace platform::ui {
namespace {
std::atomic<std::uint64_t> gNextId{1};
}

Sprite::Sprite(std::string name, int width, int height, glm::u8vec4 fill)
    : name_(std::move(name)),
      width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      id_(gNextId++),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u) {
    this->fill(fill);
    version_ = 1;
}

std::shared_ptr<Sprite> Sprite::create(std::string name, int width, int height, glm::u8vec4 fill) {
    return std::make_shared<Sprite>(std::move(name), width, height, fill);
}

void Sprite::setPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    pixels_[i] = rgba.r;
    pixels_[i + 1] = rgba.g;
    pixels_[i + 2] = rgba.b;
    pixels_[i + 3] = rgba.a;
    ++version_;
}

glm::u8vec4 Sprite::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Sprite::setPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) return;
    pixels_ = std::move(rgba);
    ++version_;
}

void Sprite::fill(glm::u8vec4 rgba) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = rgba.r;
        pixels_[i + 1] = rgba.g;
        pixels_[i + 2] = rgba.b;
        pixels_[i + 3] = rgba.a;
    }
    ++version_;
}

}  // namespace platform::ui
