#pragma once

#include <string>

#include <glm/glm.hpp>

namespace platform::ads {

// One ad of the local networks' inventory: what its banner strip and its
// full-screen card say, and their colour.
struct AdCreative {
    std::string headline = "VANTAGE";
    std::string body = "Take your rifle to the vantage point.";
    glm::vec4 colour{0.16f, 0.3f, 0.2f, 1.0f};
};

}  // namespace platform::ads
