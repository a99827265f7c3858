/*
 * Reads pixels of a picture and saves it as a PNG. writePng() checks the pixel array, encodes it
 * into memory through append(), and only then hands the bytes to writeFile(), so an encoding
 * failure leaves an existing file untouched.
 */
#include "platform/render/Image.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/core/Log.h"

namespace platform::render {

namespace {
// The encoder's output callback: context is the PNG byte vector, and each chunk goes on its end,
// so several calls also work.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// Writes bytes to path; the reason of the first failure otherwise. Every
// step is checked, closing too: a full disk often reports only there.
std::optional<std::string> writeFile(const std::filesystem::path& path,
                                     const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::string("it is a folder");
    // Cleared so that a stale code from an earlier call is not reported as the reason.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return reason(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    // Saved before fclose, which may overwrite errno. The file is closed even after a failed
    // write, so the handle is not leaked.
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) return reason(writeError ? writeError : EIO);
    if (!closed) return reason(errno ? errno : EIO);
    return std::nullopt;
}
}  // namespace

glm::ivec4 Image::pixel(int x, int y) const {
    // Widened before multiplying to avoid int overflow. At width 4, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool Image::writePng(const std::filesystem::path& path) const {
    // The encoder trusts the given size, so a short array would be read past its end.
    if (empty() || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        Log::error("Screenshot not written (no picture): " + path.string());
        return false;
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(&append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::error("Screenshot not written (the picture could not be encoded): " + path.string());
        return false;
    }
    if (const auto failure = writeFile(path, png)) {
        Log::error("Screenshot not written to " + path.string() + ": " + *failure);
        return false;
    }
    return true;
}

}  // namespace platform::render
