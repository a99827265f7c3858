/*
 * Builds the splash: a camera that clears to a plain dark green, a canvas with the reticle and
 * titles, and a Splash object whose splashscreencontrol is given the policy address and the
 * privacypolicy panel. The link button, made last, calls back into that control. Nothing here
 * changes the scene or waits; build only lays out objects and wires them together.
 */
#include "scenes/LaunchScene.h"

#include "frontend/PageAddresses.h"
#include "frontend/splashscreencontrol.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/MenuWidgets.h"

using platform::GameObject;

namespace {

// Says once that the game is up.
class LaunchGreeter : public platform::ComponentOf<LaunchGreeter> {
public:
    void onStart() override { platform::Log::info("Vantage launch scene ready"); }
};

// A duplex scope reticle: thick posts from the edges, fine hairs at the centre.
void reticle(platform::Engine& engine, GameObject& parent) {
    using scenes::MenuWidgets;
    const glm::vec4 ink{0.96f, 0.78f, 0.36f, 1.0f};
    GameObject* mark = engine.createObject("Reticle", &parent);
    mark->addComponent<platform::ui::UiRect>()->place({0.5f, 0.3f}, {0, 0}, {220, 220});
    MenuWidgets::card(engine, *mark, "Horizontal", {0.5f, 0.5f}, {0, 0}, {220, 3}, ink);
    MenuWidgets::card(engine, *mark, "Vertical", {0.5f, 0.5f}, {0, 0}, {3, 220}, ink);
    // The first two posts sit on the edges at x 0 and 1 and so are wide, 80 by 12; the last two
    // sit at y 0 and 1 and are tall, 12 by 80. The size test i < 2 depends on this order.
    const glm::vec2 ends[4] = {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 size = i < 2 ? glm::vec2(80, 12) : glm::vec2(12, 80);
        MenuWidgets::card(engine, *mark, "Post", ends[i], {0, 0}, size, ink);
    }
    MenuWidgets::card(engine, *mark, "Dot", {0.5f, 0.5f}, {0, 0}, {14, 14},
                      glm::vec4(0.85f, 0.2f, 0.15f, 1.0f));
}

}  // namespace

void LaunchScene::build(platform::Engine& engine) {
    // Stays in scope until build returns, which covers the fields of splashscreencontrol that can
    // be set only after addComponent has made it.
    platform::Engine::HookDeferral deferHooks(engine);
    GameObject* eye = engine.createObject("SplashCamera");
    auto* camera = eye->addComponent<platform::render::Camera>();
    camera->setClearFlags(platform::render::CameraClear::SolidColor);
    camera->setBackgroundColor({0.06f, 0.09f, 0.07f, 1.0f});

    GameObject* canvas = scenes::MenuWidgets::canvas(engine, "SplashCanvas", 0);
    reticle(engine, *canvas);
    scenes::MenuWidgets::label(engine, *canvas, "Title", "VANTAGE", {0.5f, 0.66f}, {0, 0}, {1000, 150}, 128)
        ->bold = true;
    scenes::MenuWidgets::label(engine, *canvas, "Subtitle", "SNIPER HUNTING", {0.5f, 0.79f}, {0, 0},
                               {700, 50}, 34, glm::vec4(0.96f, 0.78f, 0.36f, 1.0f));

    GameObject* splash = engine.createObject("Splash");
    splash->addComponent<LaunchGreeter>();
    auto* control = splash->addComponent<splashscreencontrol>();
    control->privacyurl = PageAddresses::privacyPolicy();
    GameObject* panel = scenes::MenuWidgets::card(engine, *canvas, "privacypolicy", {0.5f, 0.5f}, {0, 0},
                                                  {700, 300}, scenes::MenuWidgets::kCard);
    control->privacypolicy = panel->ref();
    // Without an address there is nothing to open, so the link is left out altogether.
    if (!control->privacyurl.empty()) {
        // The click handler outlives this function, so it keeps a Ref and asks it for the control
        // on each click; if the control is gone, the click does nothing.
        const platform::Ref<splashscreencontrol> ref(control);
        scenes::MenuWidgets::button(
            engine, *canvas, "PrivacyLink", "PRIVACY POLICY", {1.0f, 1.0f}, {-150, -45}, {260, 64},
            [ref] {
                if (splashscreencontrol* c = ref.get()) c->openpolicy();
            },
            glm::vec4(1, 1, 1, 0.12f), 24);
    }
}
