#include "platform/render/Image.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/Log.h"

namespace platform::render {

glm::ivec4 Image::pixel(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Image::writePng(const std::filesystem::path& path) const {
    if (empty() || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        Log::error("Screenshot not written (no picture): " + path.string());
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("Screenshot not written: " + path.string());
        return false;
    }
    return true;
}

}  // namespace platform::render
