/*
 * Turns a widget's rectangle into triangles: one quad for a plain or full image, a cropped quad
 * for a partial horizontal or vertical fill, a fan around the centre for a radial one. UVs are
 * cropped along with the geometry, so a partial fill reveals the sprite instead of squeezing it.
 * The fill code relies on setFillAmount keeping the amount within 0 to 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/Sprite.h"

namespace platform::ui {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Where the ray from the rectangle's centre at direction d leaves it.
glm::vec2 edgePoint(const Rect& r, glm::vec2 d) {
    const glm::vec2 half = r.size() * 0.5f;
    float t = 1e30f;
    // The ray leaves through whichever side it reaches first, hence the smaller t. A component
    // near zero never reaches its side and would divide by about zero. For a 40 by 20 rectangle
    // and d = (1, 0), t is 20.
    if (std::abs(d.x) > 1e-9f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-9f) t = std::min(t, half.y / std::abs(d.y));
    return r.center() + d * t;
}

void radialFill(const Rect& r, float amount, int origin, bool clockwise, glm::vec4 color,
                const std::shared_ptr<const Sprite>& texture, DrawList& list) {
    // Start directions in screen space (y down): bottom, left, top, right.
    static const glm::vec2 kStart[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const glm::vec2 start = kStart[std::clamp(origin, 0, 3)];
    // With y down, a positive angle turns clockwise on screen: a quarter turn from the bottom (0,
    // 1) gives (-1, 0), the left.
    const float sign = clockwise ? 1.0f : -1.0f;
    const auto dirAt = [&](float angle) {
        const float a = angle * sign;
        return glm::vec2(start.x * std::cos(a) - start.y * std::sin(a),
                         start.x * std::sin(a) + start.y * std::cos(a));
    };
    // Sample the sweep at its ends and at every rectangle corner it passes, so
    // the fan follows the rectangle's edges exactly.
    const float sweep = amount * kTwoPi;
    std::vector<float> angles{0.0f, sweep};
    const glm::vec2 half = r.size() * 0.5f;
    const glm::vec2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    const float startAngle = std::atan2(start.y, start.x);
    for (const glm::vec2& c : corners) {
        float a = (std::atan2(c.y, c.x) - startAngle) * sign;
        while (a < 0.0f) a += kTwoPi;
        while (a >= kTwoPi) a -= kTwoPi;
        // The ends are already in the list, so only corners strictly between them are added. A
        // square half filled from the bottom sweeps 180 degrees and gains the corners at 45 and
        // 135, which makes three triangles.
        if (a > 0.0f && a < sweep) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    const auto vertex = [&](glm::vec2 p) {
        // draw() has already turned away empty rectangles, so neither division is by zero.
        const glm::vec2 uv = (p - r.min()) / r.size();
        return DrawList::Vertex{p, uv, color};
    };
    const DrawList::Vertex centre = vertex(r.center());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] <= 0.0f) continue;
        list.addTriangle(centre, vertex(edgePoint(r, dirAt(angles[i]))),
                         vertex(edgePoint(r, dirAt(angles[i + 1]))), texture);
    }
}

}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::draw(DrawList& list) const {
    const Rect r = screenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const glm::vec4 c = drawColor();
    const std::shared_ptr<const Sprite> tex = sprite;
    if (type == Type::Simple || fillAmount_ >= 1.0f) {
        list.addQuad(r, c, tex);
        return;
    }
    if (fillAmount_ <= 0.0f) return;
    const float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) {
                list.addQuad(Rect{r.xMax() - r.width * f, r.y, r.width * f, r.height}, c, tex,
                             {1.0f - f, 0.0f}, {1.0f, 1.0f});
            } else {
                list.addQuad(Rect{r.x, r.y, r.width * f, r.height}, c, tex, {0.0f, 0.0f}, {f, 1.0f});
            }
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) {
                list.addQuad(Rect{r.x, r.y, r.width, r.height * f}, c, tex, {0.0f, 0.0f}, {1.0f, f});
            } else {
                // The top edge and v both move down by the missing share: with y = 0, height 100
                // and f = 0.25, the quad starts at 75 and v at 0.75.
                list.addQuad(Rect{r.x, r.yMax() - r.height * f, r.width, r.height * f}, c, tex,
                             {0.0f, 1.0f - f}, {1.0f, 1.0f});
            }
            break;
        case FillMethod::Radial360:
            radialFill(r, f, fillOrigin, fillClockwise, c, tex, list);
            break;
    }
}

}  // namespace platform::ui
