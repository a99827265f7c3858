#pragma once

namespace platform {

class Engine;

// A backend service driven by the frame loop (input, physics world, tweens,
// renderer, audio, window). Systems run in the order they were added; each
// hook is called once per frame at its point of the loop (see Engine.h).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Start of the frame, before clocks advance: read input, pump events.
    virtual void beginFrame(Engine&) {}
    // After the physics step hooks of one fixed step: advance the world by it
    // and report contacts.
    virtual void physicsStep(Engine&, float /*fixedStep*/) {}
    // After delayed calls and routines, before late-frame hooks: tweens and
    // clip players advance by the game step.
    virtual void animate(Engine&, float /*gameStep*/) {}
    // After late-frame hooks: draw the frame. GUI hooks run right after.
    virtual void render(Engine&) {}
    // After the GUI hooks: show the frame.
    virtual void present(Engine&) {}
    // Every object of the old scene has been removed; the new one is about to be built.
    virtual void sceneUnloaded(Engine&) {}
    // A scene has been built and its creation and enable hooks have run.
    virtual void sceneLoaded(Engine&) {}
};

}  // namespace platform
