/*
 * Draws the view through the scope and keeps what surrounds it in step. build lays out a centred
 * lens image with a black bar on either side, all switched off. The lens image's enabled state is
 * the one switch: followLens copies it to the bars and narrows the camera's seen rectangle to the
 * lens, or restores the full view. lensSprite computes the picture as an alpha mask, which the
 * images tint black.
 */
#include "rifle/ScopeOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"

using platform::GameObject;
using platform::ui::Image;
using platform::ui::UiRect;

namespace {

constexpr float kLensSide = 720.0f;  // reference pixels: the full height of a 1280x720 canvas
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

Image* bar(platform::Engine& engine, GameObject& hud, const char* name, glm::vec2 anchorMin,
           glm::vec2 anchorMax, glm::vec2 pivot) {
    GameObject* o = engine.createObject(name, &hud);
    auto* rect = o->addComponent<UiRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = {0.0f, 0.0f};
    // The anchors span half the parent, and a negative size takes 360 off that: on a 1280-wide
    // canvas 640 - 360 leaves 280. The pivot sits on the outer edge, so the cut opens on the lens
    // side.
    rect->sizeDelta = {-kLensSide * 0.5f, 0.0f};  // half the screen less half the lens
    auto* image = o->addComponent<Image>(kBlack);
    image->raycastTarget = false;
    image->setEnabled(false);
    return image;
}

// The lens never changes: it is drawn once per process, not at every hunt load.
std::shared_ptr<platform::ui::Sprite> sharedLens() {
    // Built on the first call and then held until the process ends, so every overlay shares this
    // one sprite.
    static const std::shared_ptr<platform::ui::Sprite> lens = ScopeOverlay::lensSprite(512);
    return lens;
}

}  // namespace

void ScopeOverlay::onLateFrame() { followLens(); }

void ScopeOverlay::followLens() {
    // A missing lens counts as switched off, so the bars go dark with it and the camera gets its
    // full view back.
    const Image* l = lens.get();
    const bool on = l && l->enabled();
    for (Image* side : {leftBar.get(), rightBar.get()}) {
        if (side && side->enabled() != on) side->setEnabled(on);
    }
    platform::render::Camera* camera = eye ? eye.get() : platform::render::Camera::main();
    if (!camera) return;
    // The whole view, kept when the lens is off or the screen has no size.
    glm::vec4 seen(0.0f, 0.0f, 1.0f, 1.0f);
    const auto* square = on ? l->gameObject().getComponent<UiRect>() : nullptr;
    const float width = float(platform::Screen::width()), height = float(platform::Screen::height());
    if (square && width > 0.0f && height > 0.0f) {
        const platform::ui::Rect r = square->screenRect();
        const glm::vec4 view = camera->rect();
        // The lens goes from pixels to screen fractions, then to fractions of the camera's own
        // view rectangle. With a full view on 1280x720, a lens 720 wide starting at 280 gives x
        // 0.21875 and width 0.5625. The 1e-6 floor avoids dividing by zero for an empty view.
        seen = {(r.x / width - view.x) / std::max(view.z, 1e-6f),
                (r.y / height - view.y) / std::max(view.w, 1e-6f), r.width / width / std::max(view.z, 1e-6f),
                r.height / height / std::max(view.w, 1e-6f)};
    }
    camera->setSeenRect(seen);
}

Image* ScopeOverlay::build(platform::Engine& engine, GameObject& hud) {
    GameObject* lensObject = engine.createObject("ScopeCrosshair", &hud);
    auto* rect = lensObject->addComponent<UiRect>();
    rect->anchorMin = {0.5f, 0.0f};
    rect->anchorMax = {0.5f, 1.0f};
    rect->sizeDelta = {kLensSide, 0.0f};
    auto* image = lensObject->addComponent<Image>(kBlack);  // the lens is a coverage mask
    image->sprite = sharedLens();
    image->raycastTarget = false;
    image->setEnabled(false);

    // eye stays unset here, so followLens uses the main camera until a caller assigns one.
    auto* overlay = lensObject->addComponent<ScopeOverlay>();
    overlay->lens = image;
    overlay->leftBar = bar(engine, hud, "ScopeMaskLeft", {0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f});
    overlay->rightBar = bar(engine, hud, "ScopeMaskRight", {0.5f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f});
    return image;
}

std::shared_ptr<platform::ui::Sprite> ScopeOverlay::lensSprite(int size) {
    std::vector<std::uint8_t> alphas(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    // Centre in pixel indices: 255.5 for size 512, between the two middle pixels, which keeps the
    // picture symmetrical.
    const float c = static_cast<float>(size - 1) * 0.5f;
    const float radius = static_cast<float>(size) * 0.485f;
    const float fine = std::max(1.0f, static_cast<float>(size) / 400.0f);  // half width of the fine wires
    const float thick = fine * 3.5f;                                       // half width of the outer posts
    const float postStart = radius * 0.45f;  // posts end this far from the centre
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Black beyond the lens, with a soft rim; the edge of the glass darkens.
            float alpha = std::clamp((r - radius) / 2.0f, 0.0f, 1.0f);
            // The darkening runs from 0 at 82% of the radius to 0.35 at the rim; at 91% it is
            // 0.175. Taking the larger value lets the opaque outside win.
            alpha = std::max(alpha, std::clamp((r - radius * 0.82f) / (radius * 0.18f), 0.0f, 1.0f) * 0.35f);
            // Duplex reticle: fine wires near the centre, thick posts outside.
            const float ax = std::abs(dx), ay = std::abs(dy);
            // The width of each wire depends on the distance along it: past postStart the thick
            // half width applies, before it the fine one.
            const bool onVertical = ax <= (ay > postStart ? thick : fine);
            const bool onHorizontal = ay <= (ax > postStart ? thick : fine);
            if (r < radius && (onVertical || onHorizontal)) alpha = 1.0f;
            // Range dots along the fine wires.
            for (int k = 1; k <= 4; ++k) {
                // Dots sit at one to four fifths of postStart, about 22, 45, 67 and 89 pixels for
                // size 512. The absolute offsets mirror them to both sides of the centre.
                const float at = postStart * static_cast<float>(k) / 5.0f;
                if (std::hypot(ax - at, dy) < fine * 2.2f || std::hypot(dx, ay - at) < fine * 2.2f)
                    alpha = 1.0f;
            }
            alphas[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return platform::ui::Sprite::create("ScopeLens", size, size, platform::ui::Sprite::Format::Alpha8,
                                        std::move(alphas));
}
