#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncSceneLoad.h"

namespace platform {

class Engine;

// Optional work done before a scene is built, off the main thread for an
// asynchronous load. It must not touch the scene graph; report(f) takes 0..1.
using ScenePrepareFn = std::function<std::shared_ptr<void>(const std::function<void(float)>& report)>;
// Builds the scene's objects; receives what prepare returned (or null).
using SceneBuildFn = std::function<void(Engine&, const std::shared_ptr<void>& prepared)>;

struct SceneDefinition {
    std::string name{};
    int buildIndex = -1;
    SceneBuildFn build{};
    ScenePrepareFn prepare{};
};

// Scenes registered under a name and a build index. A load replaces every
// object except those marked to survive loads: the builder runs, then all
// creation hooks of the new scene in build order, then enable hooks; start
// hooks run at the next frame. Requested loads happen at the end of the frame.
//
// At the end of every frame, before a load may happen, the preparation of
// each pending asynchronous load is sampled: its progress and whether it has
// ended, as the game will see them until the next sample. A sampler may look
// at each sample or replace it (a replay gives the recorded one; a load the
// sampler says has ended is then waited for).
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    static SceneManager& current();

    void registerScene(SceneDefinition definition);
    bool hasScene(std::string_view name) const;

    // Request a load at the end of this frame. Unknown scenes log one error
    // line and return false.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);

    // Load at once, outside the frame loop (start-up and tests).
    bool loadSceneNow(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneBuildIndex() const { return activeIndex_; }
    bool loadPending() const;

    struct LoadSample {
        float progress = 0.0f;  // 0 to 0.9
        bool prepared = false;  // the preparation has ended
        bool operator==(const LoadSample&) const = default;
    };
    using LoadSampler = std::function<LoadSample(std::uint64_t serial, LoadSample live)>;
    // Empty: every sample is the live state.
    void setLoadSampler(LoadSampler sampler) { sampler_ = std::move(sampler); }
    // With wait on, a sample waits for the preparation to end, so a load
    // never depends on how fast its thread runs: it is prepared at the end of
    // the frame it was asked for in (runs that must repeat exactly).
    void setWaitForPreparations(bool wait) { waitForPreparations_ = wait; }

    // Called by the engine at the end of every frame.
    void endOfFrame();

private:
    const SceneDefinition* byName(std::string_view name) const;
    const SceneDefinition* byIndex(int index) const;
    std::shared_ptr<AsyncSceneLoad> startAsync(const SceneDefinition* def, std::string_view what);
    void perform(const SceneDefinition& def, const std::shared_ptr<void>& prepared);
    void sample(AsyncSceneLoad& load) const;

    Engine& engine_;
    std::vector<SceneDefinition> scenes_;
    const SceneDefinition* pendingSync_ = nullptr;
    std::vector<std::shared_ptr<AsyncSceneLoad>> pendingAsync_;
    std::uint64_t asyncStarted_ = 0;
    LoadSampler sampler_;
    bool waitForPreparations_ = false;
    std::string activeName_;
    int activeIndex_ = -1;
};

}  // namespace platform
