#pragma once

#include <cstdint>

namespace scenes {

// Seeded fractal noise over the plane for the hunt's terrain and scenery.
// The seed picks a slice of the 3D noise volume, so each seed gives its own
// landscape and the same seed always the same one.
class HuntNoise {
public:
    explicit HuntNoise(std::uint64_t seed);

    // Fractal sum of octaves of gradient noise, roughly in [-1, 1].
    float fbm(float x, float z, int octaves, float salt = 0.0f) const;
    // Ridged noise in about [0, 1]: sharp crests, for rock.
    float ridge(float x, float z, int octaves, float salt = 0.0f) const;

private:
    float slice_;
};

}  // namespace scenes
