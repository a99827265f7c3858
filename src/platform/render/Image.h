#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace platform::render {

// An RGBA8 picture read back from the renderer, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // Channels 0..255 of pixel (x, y); (x, y) must be inside.
    glm::ivec4 pixel(int x, int y) const;
    // Writes a PNG; false (with one log line) when the file cannot be written.
    [[nodiscard]] bool writePng(const std::filesystem::path& path) const;
};

}  // namespace platform::render
