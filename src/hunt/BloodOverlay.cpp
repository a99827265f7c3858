/*
 * Paints a blood picture pixel by pixel from repeatable noise and puts it on a full-screen image
 * object. The opacity of a pixel comes from its distance to the centre, roughened by two layers of
 * noise, or from a drip if that is stronger; its colour then follows from the opacity. All seeds
 * are fixed, so the same size gives the same picture. The finished sprite is kept in a function
 * static and shared by the overlays built from it.
 */
#include "hunt/BloodOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"

namespace {

// A cheap repeatable hash of a cell, 0..1.
float hash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, so large products and negative cells
    // are fine here.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, 0 to 65535, so both 0 and 1 can come out.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise over cells of the given size.
float noise(float x, float y, float cell, std::uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    // Floor, not a plain cast, keeps u and v in 0..1 for negative coordinates too.
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float u = fx - static_cast<float>(ix), v = fy - static_cast<float>(iy);
    // This curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    const float su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
    const float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed), c = hash(ix, iy + 1, seed),
                d = hash(ix + 1, iy + 1, seed);
    // Blends along x on the cell's two edges, then along y between the two results.
    return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
}

std::shared_ptr<platform::ui::Sprite> draw(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // 0 in the middle, 1 at the edges (an ellipse fitted to the picture).
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Samples pixel centres: at width 480, column 0 gives -0.998 and column 479 gives
            // 0.998.
            const float dx = (fx + 0.5f) / w * 2.0f - 1.0f, dy = (fy + 0.5f) / h * 2.0f - 1.0f;
            // About 0.89 at the middle of a side and 1.26 in a corner, so corners get the thickest
            // blood.
            const float edge = std::sqrt(dx * dx * 0.8f + dy * dy * 0.8f);
            const float ragged = edge + 0.28f * (noise(fx, fy, w * 0.06f, 7) - 0.5f) +
                                 0.12f * (noise(fx, fy, w * 0.015f, 9) - 0.5f);
            // Clear up to 0.62, full from 0.92. The noise shifts the edge value by at most 0.2, so
            // the centre stays clear unless a drip reaches it.
            float a = std::clamp((ragged - 0.62f) / 0.3f, 0.0f, 1.0f);
            // A few drips running down from the top edge, thinning as they go.
            const float column = noise(fx, 0.0f, w * 0.02f, 13);
            // The noise is taken at y = 0, so a column has one value for all its rows. At 0.86 the
            // strength is 0.5 and the length 0.225 of the height, but the second test stops the
            // drip halfway along, at about 30 of 270 rows.
            if (column > 0.72f) {
                const float strength = (column - 0.72f) / 0.28f;
                const float length = strength * 0.45f * h;
                const float along = fy / std::max(1.0f, length);
                if (along < 1.0f && strength > 0.25f + 0.5f * along)
                    a = std::max(a, 0.8f * (1.0f - along * along));
            }
            // Darker where thick, a brighter red where thin.
            const float shade = 0.45f + 0.35f * (1.0f - a) + 0.1f * noise(fx, fy, w * 0.02f, 21);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            rgba[i + 0] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, shade) * 200.0f));
            rgba[i + 1] = static_cast<std::uint8_t>(std::lround(shade * 12.0f));
            rgba[i + 2] = static_cast<std::uint8_t>(std::lround(shade * 10.0f));
            // The power below 1 lifts thin blood: an opacity of 0.5 is stored as 135 rather than
            // 118.
            rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::pow(a, 0.8f) * 235.0f));
        }
    }
    return platform::ui::Sprite::create("BloodOverlay", width, height, platform::ui::Sprite::Format::Rgba8,
                                        std::move(rgba));
}

std::shared_ptr<platform::ui::Sprite> sprite() {
    // Drawn on the first call; later overlays reuse the same sprite.
    static const std::shared_ptr<platform::ui::Sprite> picture = draw(480, 270);
    return picture;
}

}  // namespace

platform::GameObject* BloodOverlay::build(platform::Engine& engine, platform::GameObject& canvas) {
    platform::GameObject* o = engine.createObject("BloodImage", &canvas);
    o->addComponent<platform::ui::UiRect>()->stretch();
    auto* image = o->addComponent<platform::ui::Image>(glm::vec4(1.0f));
    image->sprite = sprite();
    // The picture covers the screen, so as a raycast target it could take clicks meant for the
    // controls.
    image->raycastTarget = false;
    o->setActive(false);
    return o;
}
