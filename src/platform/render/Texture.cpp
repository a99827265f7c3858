/*
 * Keeps an image in CPU memory: sizes are raised to at least 1 and the byte array is fitted to
 * width x height x 4 when it is built.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/render/internal/ResourceId.h"

namespace platform::render {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(std::move(rgba)),
      id_(nextResourceId()) {
    // Missing bytes become transparent black and surplus ones are cut.
    pixels_.resize(std::size_t(width_) * std::size_t(height_) * 4, 0);
}

std::shared_ptr<Texture> Texture::solid(int width, int height, std::uint32_t rgba) {
    const std::uint8_t c[4] = {std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8),
                               std::uint8_t(rgba)};
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    // 0xFF8000FF gives c = {255, 128, 0, 255}, repeated for every texel.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = c[i % 4];
    return std::make_shared<Texture>(width, height, std::move(px));
}

}  // namespace platform::render
