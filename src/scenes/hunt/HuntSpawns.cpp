#include "scenes/hunt/HuntSpawns.h"

#include <algorithm>
#include <cmath>

#include "scenes/hunt/HuntTerrain.h"

namespace scenes {

namespace {

constexpr float kPi = 3.14159265f;

float yawTowards(const glm::vec3& from, const glm::vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / kPi;
}

// Ground an animal can stand on and walk off: inside the map's open part,
// dry with dry ground around, and gentle under it and a little around.
bool goodGround(const HuntTerrain& terrain, float x, float z) {
    if (!terrain.contains(x, z, 30.0f)) return false;
    for (const glm::vec2 d : {glm::vec2(0.0f), glm::vec2(3.0f, 0.0f), glm::vec2(-3.0f, 0.0f),
                              glm::vec2(0.0f, 3.0f), glm::vec2(0.0f, -3.0f)}) {
        if (terrain.inWater(x + d.x, z + d.y)) return false;
        if (terrain.normal(x + d.x * 0.5f, z + d.y * 0.5f).y < 0.9f) return false;
    }
    return true;
}

struct Band {
    int count;
    float near, far;  // horizontal distance from the player position
    float bearing;    // half width of the fan, degrees either side of the facing
};

}  // namespace

HuntSpawnLayout HuntSpawns::place(const HuntTerrain& terrain, WorldRandom rng) {
    HuntSpawnLayout out;
    const glm::vec3 v = terrain.vantage();
    // On the front rim of the plateau, so the eye looks over the edge and down the slope.
    const glm::vec3 stand = terrain.ground(v.x, v.z + HuntTerrain::kPlateauRadius - 1.5f);
    out.eye = stand + glm::vec3(0.0f, kEyeHeight, 0.0f);

    // Candidates are drawn in bands; when a band cannot be filled its spacing
    // between points shrinks, so the count is always met on any seed that has
    // visible ground at all.
    const Band bands[] = {{kEasyPoints, 44.0f, 75.0f, 40.0f},
                          {kSpawnPoints - kEasyPoints, 80.0f, 244.0f, 62.0f}};
    for (const Band& band : bands) {
        std::vector<HuntPose> picked;
        float spacing = 16.0f;
        int attempts = 0;
        while (static_cast<int>(picked.size()) < band.count) {
            if (++attempts > 4000) {
                attempts = 0;
                spacing *= 0.7f;
                if (spacing < 1.0f) break;
            }
            const float bearing = rng.range(-band.bearing, band.bearing) * kPi / 180.0f;
            // Uniform over the band's area, not its radius, so far points are not crowded near.
            const float d = std::sqrt(rng.range(band.near * band.near, band.far * band.far));
            const float x = stand.x + std::sin(bearing) * d;
            const float z = stand.z + std::cos(bearing) * d;
            if (!goodGround(terrain, x, z)) continue;
            const glm::vec3 p = terrain.ground(x, z);
            const float eyeDistance = glm::distance(out.eye, targetOf(p));
            if (eyeDistance < kMinDistance + 1.0f || eyeDistance > kMaxDistance - 1.0f) continue;
            if (!terrain.clearSight(out.eye, targetOf(p), kSightClearance + 0.25f, 1.0f)) continue;
            auto tooClose = [&](const HuntPose& q) { return glm::distance(q.position, p) < spacing; };
            if (std::any_of(picked.begin(), picked.end(), tooClose)) continue;
            if (std::any_of(out.spawnPoints.begin(), out.spawnPoints.end(), tooClose)) continue;
            picked.push_back({p, rng.range(0.0f, 360.0f)});
        }
        std::sort(picked.begin(), picked.end(), [&](const HuntPose& a, const HuntPose& b) {
            return glm::distance(a.position, stand) < glm::distance(b.position, stand);
        });
        out.spawnPoints.insert(out.spawnPoints.end(), picked.begin(), picked.end());
    }
    for (const HuntPose& s : out.spawnPoints) out.targets.push_back(targetOf(s.position));

    // Face the easy points, so the first animals are in view from the start.
    glm::vec3 centre(0.0f);
    const int easy = std::min(kEasyPoints, static_cast<int>(out.spawnPoints.size()));
    for (int i = 0; i < easy; ++i) centre += out.spawnPoints[static_cast<std::size_t>(i)].position;
    const float yaw = easy > 0 ? yawTowards(stand, centre / static_cast<float>(easy)) : 0.0f;
    out.playerPositions.push_back({stand, yaw});
    // Two spare stands along the rim.
    for (const float side : {-4.0f, 4.0f}) {
        const glm::vec3 p = terrain.ground(v.x + side, v.z + HuntTerrain::kPlateauRadius - 2.5f);
        out.playerPositions.push_back({p, yaw});
    }
    return out;
}

}  // namespace scenes
