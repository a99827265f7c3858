/*
 * Makes the interface pieces the menus are put together from. The small helpers create an object
 * under a parent, give it a UiRect and at most one graphic, and the larger widgets are composed of
 * them: a button is a card with a Button and a label, a padlock is a frame and two cards. Anchors
 * are fractions of the parent, while positions and sizes are in canvas units. Parts that are mere
 * decoration are switched off as raycast targets, so that they do not take clicks meant for the
 * widget. Nothing is kept here between calls; callers receive plain pointers to wire up further.
 */
#include "scenes/MenuWidgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

using platform::Engine;
using platform::GameObject;
using namespace platform::ui;

namespace scenes {
namespace {

// Adds a rectangle but no graphic, so it also serves for bare containers such as the padlock's
// root.
GameObject* placed(Engine& engine, GameObject& parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size) {
    GameObject* o = engine.createObject(name, &parent);
    o->addComponent<UiRect>()->place(anchor, position, size);
    return o;
}

// A thin frame around its parent, drawn over it.
GameObject* frame(Engine& engine, GameObject& parent, const std::string& name, float width,
                  glm::vec4 colour) {
    GameObject* root = engine.createObject(name, &parent);
    root->addComponent<UiRect>()->stretch();
    // The first two pairs run along the edges at y = 0 and y = 1, the last two along those at x =
    // 0 and x = 1.
    const glm::vec2 anchors[4][2] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    for (int i = 0; i < 4; ++i) {
        GameObject* side = engine.createObject("Side", root);
        auto* rect = side->addComponent<UiRect>();
        rect->anchorMin = anchors[i][0];
        rect->anchorMax = anchors[i][1];
        // Puts the pivot on the edge itself, so that each strip grows inwards. Side 1 gets (0.5,
        // 1) and side 3 gets (1, 0.5).
        rect->pivot = i < 2 ? glm::vec2(0.5f, float(i)) : glm::vec2(float(i - 2), 0.5f);
        // The size is added to the span of the anchors: 0 keeps the full length of the edge, and
        // width sets the thickness across it.
        rect->sizeDelta = i < 2 ? glm::vec2(0.0f, width) : glm::vec2(width, 0.0f);
        side->addComponent<Image>(colour)->raycastTarget = false;
    }
    return root;
}

}  // namespace

// Has no parent, since a canvas is the root of its own tree. Its UiRect is what the children's
// anchors refer to.
GameObject* MenuWidgets::canvas(Engine& engine, const std::string& name, int sortOrder) {
    GameObject* o = engine.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    o->addComponent<UiRect>();
    return o;
}

// Leaves the image's raycastTarget as the component sets it. A caller that wants pure decoration
// has to switch it off, as toggle() does.
GameObject* MenuWidgets::cover(Engine& engine, GameObject& parent, const std::string& name,
                               glm::vec4 colour) {
    GameObject* o = engine.createObject(name, &parent);
    o->addComponent<UiRect>()->stretch();
    o->addComponent<Image>(colour);
    return o;
}

GameObject* MenuWidgets::card(Engine& engine, GameObject& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
    GameObject* o = placed(engine, parent, name, anchor, position, size);
    o->addComponent<Image>(colour);
    return o;
}

// Returns the Text and not its object, so that callers can go on to set bold or keep it for later
// writes; the object is still reachable through gameObject().
Text* MenuWidgets::label(Engine& engine, GameObject& parent, const std::string& name, const std::string& text,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize,
                         glm::vec4 colour) {
    GameObject* o = placed(engine, parent, name, anchor, position, size);
    auto* t = o->addComponent<Text>(text, fontSize);
    t->alignment = TextAlignment::MiddleCenter;
    t->color = colour;
    return t;
}

GameObject* MenuWidgets::button(Engine& engine, GameObject& parent, const std::string& name,
                                const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, std::function<void()> onClick, glm::vec4 colour,
                                int fontSize) {
    GameObject* o = card(engine, parent, name, anchor, position, size, colour);
    o->addComponent<Button>()->onClick.addListener(std::move(onClick));
    // Picks dark lettering for pale, mostly opaque buttons and light lettering for the rest. The
    // channels add up to 3 at most: 0.12 + 0.18 + 0.14 = 0.44 gets kPaper, and so does white at
    // 0.15 alpha, because the background shows through it.
    const bool light = colour.r + colour.g + colour.b > 2.0f && colour.a > 0.5f;
    Text* text =
        label(engine, *o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, fontSize, light ? kInk : kPaper);
    text->bold = true;
    return o;
}

Toggle* MenuWidgets::toggle(Engine& engine, GameObject& parent, const std::string& name,
                            const std::string& caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            glm::vec4 colour) {
    GameObject* o = card(engine, parent, name, anchor, position, size, colour);
    auto* t = o->addComponent<Toggle>();
    // Lit in amber while on.
    GameObject* lit = cover(engine, *o, "Check", glm::vec4(kPrimary.r, kPrimary.g, kPrimary.b, 0.55f));
    auto* check = lit->getComponent<Image>();
    // The check covers the whole toggle, so it must let clicks through to the card below.
    check->raycastTarget = false;
    t->checkGraphic = check;
    // Starts off without telling any listeners.
    t->setIsOnWithoutNotify(false);
    // Created after the check so that the caption draws over the amber.
    Text* text = label(engine, *o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, 30, kPaper);
    text->bold = true;
    return t;
}

Slider* MenuWidgets::slider(Engine& engine, GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    GameObject* o = card(engine, parent, name, anchor, position, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    auto* s = o->addComponent<Slider>();
    GameObject* fill = engine.createObject("Fill", o);
    auto* fillRect = fill->addComponent<UiRect>();
    // The fill starts out covering the whole track.
    fillRect->stretch();
    fill->addComponent<Image>(kPrimary)->raycastTarget = false;
    GameObject* handle = engine.createObject("Handle", o);
    auto* handleRect = handle->addComponent<UiRect>();
    // The handle starts at the middle of the track's left edge.
    handleRect->anchorMin = handleRect->anchorMax = {0.0f, 0.5f};
    // A square 1.4 times the track's height, so it stands out above and below: a track 30 high
    // gets a handle of 42.
    handleRect->sizeDelta = {size.y * 1.4f, size.y * 1.4f};
    handle->addComponent<Image>(kPaper)->raycastTarget = false;
    s->fillRect = fillRect;
    s->handleRect = handleRect;
    return s;
}

// All parts are fractions of size, so the drawing keeps its proportions. At size 100 the shackle
// is 56 by 50 with bars 12 thick, the body 80 by 56 and the keyhole 12 by 24.
GameObject* MenuWidgets::padlock(Engine& engine, GameObject& parent, const std::string& name,
                                 glm::vec2 anchor, glm::vec2 position, float size) {
    GameObject* o = placed(engine, parent, name, anchor, position, {size, size});
    const glm::vec4 metal{0.95f, 0.82f, 0.4f, 1.0f};
    GameObject* shackle = placed(engine, *o, "Shackle", {0.5f, 0.3f}, {0, 0}, {size * 0.56f, size * 0.5f});
    // The frame has four sides; the body, drawn afterwards in the same metal, covers the lower one
    // and leaves a bow.
    frame(engine, *shackle, "Bow", size * 0.12f, metal);
    // With the root bare and each image off as a raycast target, the padlock does not take clicks
    // from what lies under it.
    card(engine, *o, "Body", {0.5f, 0.72f}, {0, 0}, {size * 0.8f, size * 0.56f}, metal)
        ->getComponent<Image>()
        ->raycastTarget = false;
    card(engine, *o, "Keyhole", {0.5f, 0.72f}, {0, 0}, {size * 0.12f, size * 0.24f}, kInk)
        ->getComponent<Image>()
        ->raycastTarget = false;
    return o;
}

}  // namespace scenes
