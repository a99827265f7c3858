#include "scenes/hunt/HuntNoise.h"

// The one translation unit of the game libraries that carries stb_perlin.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace scenes {

HuntNoise::HuntNoise(std::uint64_t seed) {
    // A slice inside one period of the noise (256), off the lattice planes.
    slice_ = static_cast<float>(seed % 25000ull) * 0.01f + 0.37f;
}

float HuntNoise::fbm(float x, float z, int octaves, float salt) const {
    return stb_perlin_fbm_noise3(x, slice_ + salt, z, 2.0f, 0.5f, octaves);
}

float HuntNoise::ridge(float x, float z, int octaves, float salt) const {
    return stb_perlin_ridge_noise3(x, slice_ + salt, z, 2.0f, 0.5f, 1.0f, octaves);
}

}  // namespace scenes
