#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::render {

// How the bytes of a 2D picture are read. Rgba8: four bytes a pixel, straight
// alpha. Alpha8: one byte a pixel, the coverage of a white pixel, so that the
// colour it is drawn with gives its colour (glyph atlases, masks, reticles);
// it reads as (255, 255, 255, a).
enum class PixelFormat : std::uint8_t { Rgba8, Alpha8 };

constexpr std::size_t bytesPerPixel(PixelFormat format) { return format == PixelFormat::Alpha8 ? 1 : 4; }

// Pixels held once and shared, not copied, by the picture that owns them and
// the registries that hand them to a renderer. Nobody writes a buffer once it
// is shared: an owner that edits its pictures works on a copy of its own.
using PixelBuffer = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace platform::render
