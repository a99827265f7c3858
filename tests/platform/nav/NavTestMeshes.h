#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/nav/NavGeometry.h"

namespace navtest {

// Small meshes the tests walk on: a flat 20 x 20 square around the origin,
// and a 40 x 40 heightfield with a round hill 3 high in the middle.
enum class Ground { Flat, Hill };

platform::nav::NavGeometry geometry(Ground g);
// Height of the ground's surface at (x, z).
float groundHeight(Ground g, float x, float z);
// Half the side of the ground's square, centred on the origin.
float groundHalfSize(Ground g);
std::string groundName(Ground g);

}  // namespace navtest
