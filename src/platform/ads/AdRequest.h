#pragma once

#include <string>
#include <vector>

namespace platform::ads {

// What the game tells the primary network about the ad it wants.
struct AdRequest {
    std::vector<std::string> keywords;
};

}  // namespace platform::ads
