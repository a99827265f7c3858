/*
 * Draws the touch rig's buttons and stick where the rig reads them and lights up those in use. The
 * builder finds the rig, creates five hidden images from its normalised rectangles and keeps
 * references to them on the component. After that the late-frame step reads the rig's state, shows
 * or hides the five together, recolours them and moves the knob. The rig is only read, never
 * changed.
 */
#include "scenes/TouchRigHud.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchControlRig.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using platform::GameObject;
using platform::input::NormalisedRect;
using platform::ui::Image;
using platform::ui::UiRect;

namespace scenes {
namespace {

constexpr glm::vec4 kIdle{1.0f, 1.0f, 1.0f, 0.22f};
constexpr glm::vec4 kHeld{1.0f, 1.0f, 1.0f, 0.45f};

// Places the image by anchors alone: they span the normalised rectangle and a zero sizeDelta adds
// nothing, so it covers the same fraction of the parent at any resolution. The caption is a child
// of the image's object, so hiding that object hides its text too.
Image* drawn(platform::Engine& engine, GameObject& parent, const char* name, const NormalisedRect& r,
             const char* caption) {
    GameObject* o = engine.createObject(name, &parent);
    auto* rect = o->addComponent<UiRect>();
    rect->anchorMin = {r.x, r.y};
    rect->anchorMax = {r.x + r.width, r.y + r.height};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* image = o->addComponent<Image>(kIdle);
    image->raycastTarget = false;
    if (caption) {
        GameObject* label = engine.createObject("Caption", o);
        label->addComponent<UiRect>()->stretch();
        auto* text = label->addComponent<platform::ui::Text>(caption, 30);
        text->alignment = platform::ui::TextAlignment::MiddleCenter;
    }
    return image;
}

}  // namespace

TouchRigHud* TouchRigHud::build(platform::Engine& engine, GameObject& canvas) {
    auto* rig = engine.findObjectOfType<platform::input::TouchControlRig>();
    if (!rig) return nullptr;
    GameObject* root = engine.createObject("TouchControls", &canvas);
    root->addComponent<UiRect>()->stretch();
    auto* hud = root->addComponent<TouchRigHud>();
    hud->rig = rig;
    hud->fire = drawn(engine, *root, "FireButton", rig->fireButton, "FIRE");
    hud->zoom = drawn(engine, *root, "ZoomButton", rig->zoomButton, "SCOPE");
    hud->breath = drawn(engine, *root, "BreathButton", rig->breathButton, "BREATH");
    hud->stick = drawn(engine, *root, "MoveStick", rig->moveStick, nullptr);
    // Only the size is set here. The knob starts at the stick's corner, and onLateFrame re-anchors
    // it in the same call that first shows it.
    NormalisedRect knobArea = rig->moveStick;
    knobArea.width *= 0.4f;
    knobArea.height *= 0.4f;
    hud->knob = drawn(engine, *root, "MoveStickKnob", knobArea, nullptr);
    // The images are hidden one by one and the root stays active, because the root carries this
    // component and onLateFrame has to run to show them.
    for (Image* image :
         {hud->fire.get(), hud->zoom.get(), hud->breath.get(), hud->stick.get(), hud->knob.get()}) {
        image->gameObject().setActive(false);
    }
    return hud;
}

void TouchRigHud::onLateFrame() {
    const platform::input::TouchControlRig* r = rig.get();
    // Shown from the first finger the rig itself takes: taps on buttons and
    // panels do not count, so a player who never touches the controls (or
    // plays with a mouse) never sees them.
    if (r &&
        (r->firePressed() || r->zoomPressed() || r->breathPressed() || r->stickActive() || r->lookActive())) {
        touched_ = true;
    }
    const bool show = touched_ && r && r->isActiveAndEnabled();
    const auto set = [show](Image* image, bool held) {
        if (!image) return;
        if (image->gameObject().activeSelf() != show) image->gameObject().setActive(show);
        image->color = held ? kHeld : kIdle;
    };
    set(fire.get(), r && r->firePressed());
    set(zoom.get(), r && r->zoomPressed());
    set(breath.get(), r && r->breathPressed());
    set(stick.get(), r && r->stickActive());
    set(knob.get(), r && r->stickActive());
    if (!show || !r) return;
    // The knob rides the stick's deflection (y up on the stick, down on screen).
    if (Image* k = knob.get()) {
        auto* rect = k->gameObject().getComponent<UiRect>();
        const NormalisedRect& s = r->moveStick;
        const glm::vec2 v = r->stickValue();
        const glm::vec2 centre{s.x + s.width * 0.5f, s.y + s.height * 0.5f};
        const glm::vec2 half{s.width * 0.2f, s.height * 0.2f};
        // Travel (0.3) plus half the knob (0.2) makes half the stick's area, so a deflection of 1
        // brings the knob just to the edge. With s.x 0.1 and width 0.2, the centre moves from 0.2
        // to 0.26 and the knob spans 0.22 to 0.30.
        const glm::vec2 at = centre + glm::vec2(v.x, -v.y) * glm::vec2(s.width * 0.3f, s.height * 0.3f);
        rect->anchorMin = at - half;
        rect->anchorMax = at + half;
    }
}

}  // namespace scenes
