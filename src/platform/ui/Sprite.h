#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::ui {

// An RGBA picture made in code (8 bits per channel, rows top to bottom). The
// id is unique in the process and the version rises on every change of the
// pixels, so a renderer can keep one texture per sprite and re-upload when
// the version moved.
class Sprite {
public:
    Sprite(std::string name, int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
    static std::shared_ptr<Sprite> create(std::string name, int width, int height,
                                          glm::u8vec4 fill = {255, 255, 255, 255});

    // Linear filtering when scaled (true), or nearest, for crisp pixel art.
    bool smooth = true;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Out-of-range coordinates are ignored / read as transparent black.
    void setPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 pixel(int x, int y) const;
    // Replaces every pixel; a buffer of the wrong size is ignored.
    void setPixels(std::vector<std::uint8_t> rgba);
    void fill(glm::u8vec4 rgba);

private:
    std::string name_;
    int width_;
    int height_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace platform::ui
