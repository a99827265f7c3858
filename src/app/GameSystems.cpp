/*
 * Adds the engine systems one by one after the presentation, in the order in which their frame
 * work must happen. A new system belongs at its place in that order, not simply at the end.
 */
#include "app/GameSystems.h"

#include "platform/ads/AdScreen.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GamePlayScene.h"

bool GameSystems::install(platform::Engine& engine,
                          const platform::window::PresentationOptions& presentation) {
    // The presentation goes in first and is the one step whose result is checked; on false, none
    // of the systems below has been added.
    if (!platform::window::Presentation::install(engine, presentation)) return false;
    // Nothing draws the hunt world's meshes headless: it is prepared without them.
    scenes::GamePlayScene::setWorldDrawn(!presentation.headless);
    engine.addSystem<platform::input::InputSystem>();
    engine.addSystem<platform::ui::UiSystem>();
    engine.addSystem<platform::physics::PhysicsWorld>();
    engine.addSystem<platform::nav::NavigationSystem>();
    engine.addSystem<platform::anim::AnimationSystem>();
    engine.addSystem<platform::tween::TweenSystem>();
    engine.addSystem<platform::audio::AudioSystem>();
    engine.addSystem<platform::ads::AdScreen>();
    return true;
}
