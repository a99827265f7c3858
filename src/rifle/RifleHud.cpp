/*
 * Builds the rifle's widgets and refreshes them every late frame from the live rifle. build makes
 * them once and keeps references in the component it returns; onLateFrame then turns the rifle's
 * state into strings through the three static text functions and decides what is visible from the
 * rifle's main camera and its FirstPersonLook. Data runs one way, from rifle to screen. With no
 * live rifle the texts go blank and the zoom controls and gauge hide.
 */
#include "rifle/RifleHud.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"

using platform::GameObject;
using platform::ui::Image;
using platform::ui::Text;
using platform::ui::UiRect;

namespace {
constexpr glm::vec4 kAir{0.8f, 0.93f, 1.0f, 0.9f};
constexpr glm::vec4 kWinded{1.0f, 0.3f, 0.2f, 0.95f};

// Position is measured from the {0, 0} anchor with y growing downward: the name row starts at 14
// and is 30 high, so the rounds row starts at 44.
Text* label(platform::Engine& engine, GameObject& hud, const char* name, glm::vec2 position, glm::vec2 size,
            int fontSize) {
    GameObject* o = engine.createObject(name, &hud);
    o->addComponent<UiRect>()->place({0.0f, 0.0f}, position, size);
    auto* text = o->addComponent<Text>("", fontSize);
    text->bold = true;
    return text;
}

// Leaves the rectangle unplaced, since the caller sets its anchors. The image takes no raycasts,
// so the fill and handle do not catch presses meant for the track under them.
UiRect* child(platform::Engine& engine, GameObject& parent, const char* name, glm::vec4 colour) {
    GameObject* o = engine.createObject(name, &parent);
    auto* rect = o->addComponent<UiRect>();
    o->addComponent<Image>(colour)->raycastTarget = false;
    return rect;
}

// A track with a fill up to the step and a handle on it; the magnification
// above. The slider's range is set by the weapon handler for each rifle.
void buildZoomSlider(platform::Engine& engine, GameObject& parent, RifleHud& hud) {
    GameObject* o = engine.createObject("ZoomSlider", &parent);
    o->addComponent<UiRect>()->place({0.8f, 0.9f}, {0, 0}, {260, 24});
    o->addComponent<Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.45f));
    auto* slider = o->addComponent<platform::ui::Slider>();
    slider->setWholeNumbers(true);
    UiRect* fill = child(engine, *o, "Fill", glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {0.0f, 1.0f};
    fill->sizeDelta = {0.0f, 0.0f};
    UiRect* handle = child(engine, *o, "Handle", glm::vec4(1.0f, 1.0f, 1.0f, 0.95f));
    handle->anchorMin = {0.0f, 0.0f};
    handle->anchorMax = {0.0f, 1.0f};
    handle->sizeDelta = {14.0f, 14.0f};
    slider->fillRect = fill;
    slider->handleRect = handle;
    hud.zoomSlider = slider;

    // The caption is a sibling of the slider, not its child, so switching the slider's object off
    // does not hide it; onLateFrame has to hide both.
    GameObject* caption = engine.createObject("ZoomLevel", &parent);
    caption->addComponent<UiRect>()->place({0.8f, 0.9f}, {0, -38}, {260, 40});
    auto* text = caption->addComponent<Text>("", 30);
    text->bold = true;
    text->alignment = platform::ui::TextAlignment::MiddleCenter;
    hud.magnification = text;
}

// Accepts a null widget, so callers can pass Ref::get() straight in, and calls setEnabled only on
// a change, as this runs every frame.
void show(platform::Component* widget, bool on) {
    if (widget && widget->enabled() != on) widget->setEnabled(on);
}
}  // namespace

std::string RifleHud::roundsText(const Gun& gun) {
    if (gun.gunState == 3 || gun.gunState == 4) return "RELOADING";
    return std::to_string(gun.AmmoIn) + " + " + std::to_string(gun.Clip);
}

std::string RifleHud::magnificationText(const Gun& gun) {
    const int steps = static_cast<int>(gun.ZoomFOVLists.size());
    // "ZOOM" also covers a rifle with no zoom steps and one whose fovTemp is not above zero, which
    // would otherwise read "x0".
    if (!gun.Zooming || steps == 0 || gun.fovTemp <= 0.0f) return "ZOOM";
    const float fov = gun.ZoomFOVLists[static_cast<std::size_t>(std::clamp(gun.IndexZoom, 0, steps - 1))];
    if (fov <= 0.0f) return "ZOOM";
    const float times = gun.fovTemp / fov;
    char text[16];
    // With fovTemp 60, a step of 15 gives 4 and prints "x4", while a step of 7 gives 8.571 and
    // prints "x8.6". Within the 0.05 margin one decimal would show ".0" anyway, so the whole
    // number is printed instead.
    if (std::abs(times - std::round(times)) < 0.05f) {
        std::snprintf(text, sizeof text, "x%d", static_cast<int>(std::lround(times)));
    } else {
        std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(times));
    }
    return text;
}

std::string RifleHud::nameText(const Gun& gun) {
    std::string name = gun.gameObject().name();
    // toupper is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void RifleHud::onLateFrame() {
    const Gun* gun = Gun::instance.get();
    if (Text* text = rifleName.get()) text->setText(gun ? nameText(*gun) : "");
    if (Text* text = rounds.get()) text->setText(gun ? roundsText(*gun) : "");
    if (Text* text = magnification.get()) text->setText(gun ? magnificationText(*gun) : "");

    const FirstPersonLook* look = gun ? gun->FPSmotor.get() : nullptr;
    const platform::render::Camera* view = gun ? gun->NormalCamera.get() : nullptr;
    const bool playerView = view && view->enabled();
    // The zoom controls belong to the player's own view, not to the kill-cam's.
    if (platform::ui::Slider* slider = zoomSlider.get()) {
        if (slider->gameObject().activeSelf() != playerView) slider->gameObject().setActive(playerView);
    }
    show(magnification.get(), playerView);
    // The gauge outlasts the scope: after the zoom drops it stays until air() is back to 1, so the
    // player sees the breath recover.
    const bool gauge = look && playerView && (gun->Zooming || look->air() < 1.0f);
    show(breathGauge.get(), gauge);
    Image* fill = breathFill.get();
    show(fill, gauge);
    if (fill && look) {
        fill->setFillAmount(look->air());
        fill->color = look->winded() ? kWinded : kAir;
    }
}

RifleHud* RifleHud::build(platform::Engine& engine, GameObject& hud) {
    GameObject* o = engine.createObject("RifleHud", &hud);
    o->addComponent<UiRect>()->stretch();
    auto* self = o->addComponent<RifleHud>();
    // Beside the pause button.
    self->rifleName = label(engine, *o, "RifleName", {128, 14}, {300, 30}, 24);
    self->rounds = label(engine, *o, "Rounds", {128, 44}, {300, 46}, 38);

    buildZoomSlider(engine, *o, *self);

    GameObject* frame = engine.createObject("BreathGauge", o);
    frame->addComponent<UiRect>()->place({0.5f, 0.5f}, {0, 150}, {200, 12});
    auto* back = frame->addComponent<Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    back->raycastTarget = false;
    // Frame and fill are separate images on separate objects, so both start disabled here and both
    // are switched in onLateFrame.
    back->setEnabled(false);
    GameObject* fillObject = engine.createObject("BreathAir", frame);
    fillObject->addComponent<UiRect>()->stretch();
    auto* fill = fillObject->addComponent<Image>(kAir);
    fill->raycastTarget = false;
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->setEnabled(false);
    self->breathGauge = back;
    self->breathFill = fill;
    return self;
}
