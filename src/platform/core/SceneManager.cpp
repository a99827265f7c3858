/*
 * Keeps the scene definitions and carries out requested loads at the end of a frame. loadScene()
 * only records a request, while loadSceneAsync() also starts the scene's preparation, on a worker
 * thread if one can be had, and queues the load. endOfFrame() performs at most one load per call:
 * a pending synchronous one first, otherwise the oldest async one once it is prepared and allowed
 * to activate. The swap itself is in perform(), which loadSceneNow() reaches at once, without
 * waiting for the end of the frame.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform {

SceneManager& SceneManager::current() { return Engine::current().scenes(); }

void SceneManager::registerScene(SceneDefinition definition) {
    // A new definition replaces the one of the same name, so byName() has at most one match. Build
    // indices are not compared; byIndex() takes the first match in the list.
    std::erase_if(scenes_, [&](const SceneDefinition& d) { return d.name == definition.name; });
    scenes_.push_back(std::move(definition));
}

bool SceneManager::hasScene(std::string_view name) const { return byName(name) != nullptr; }

const SceneDefinition* SceneManager::byName(std::string_view name) const {
    for (const SceneDefinition& d : scenes_) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

const SceneDefinition* SceneManager::byIndex(int index) const {
    for (const SceneDefinition& d : scenes_) {
        if (d.buildIndex == index) return &d;
    }
    return nullptr;
}

bool SceneManager::loadScene(std::string_view name) {
    const SceneDefinition* def = byName(name);
    if (!def) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: it is not registered");
        return false;
    }
    // A second request before the end of the frame overwrites this one.
    pendingSync_ = def;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    const SceneDefinition* def = byIndex(buildIndex);
    if (!def) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " cannot be loaded: it is not registered");
        return false;
    }
    pendingSync_ = def;
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    return startAsync(byName(name), "'" + std::string(name) + "'");
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    return startAsync(byIndex(buildIndex), "with build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::startAsync(const SceneDefinition* def, std::string_view what) {
    if (!def) {
        Log::error("Scene " + std::string(what) + " cannot be loaded: it is not registered");
        return nullptr;
    }
    auto load = std::make_shared<AsyncSceneLoad>();
    load->sceneName_ = def->name;
    load->serial_ = asyncStarted_++;
    if (def->prepare) {
        // The preparation sees only its own inputs and the progress value; the
        // scene graph is touched on the main thread when the scene is built.
        ScenePrepareFn prepare = def->prepare;
        AsyncSceneLoad* raw = load.get();
        // Held by shared_ptr because a promise cannot be copied; this keeps the work lambda
        // copyable.
        auto done = std::make_shared<std::promise<std::shared_ptr<void>>>();
        load->preparation_ = done->get_future();
        // Maps a reported 0 to 1 onto 0 to 0.9, so 0.5 shows as 0.45. The value 1.0 is stored by
        // endOfFrame() after the build.
        const auto report = [raw](float f) { raw->working_.store(0.9f * std::clamp(f, 0.0f, 1.0f)); };
        const auto work = [prepare, report, done] {
            try {
                done->set_value(prepare(report));
            } catch (...) {
                // Kept in the future; get() in endOfFrame() rethrows it there.
                done->set_exception(std::current_exception());
            }
        };
        // The load joins its worker before it goes, so raw outlives the thread.
        if (auto worker = Threads::start(work)) {
            load->worker_ = std::move(*worker);
        } else {
            Log::error("Scene " + std::string(what) +
                       " is prepared on the main thread: no thread could be started");
            work();
        }
    } else {
        // With nothing to prepare, the future is ready at once with a null result, so endOfFrame()
        // needs no special case.
        std::promise<std::shared_ptr<void>> ready;
        ready.set_value(nullptr);
        load->preparation_ = ready.get_future();
    }
    pendingAsync_.push_back(load);
    return load;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    const SceneDefinition* def = byName(name);
    if (!def) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: it is not registered");
        return false;
    }
    std::shared_ptr<void> prepared;
    if (def->prepare) prepared = def->prepare([](float) {});
    perform(*def, prepared);
    return true;
}

bool SceneManager::loadPending() const { return pendingSync_ != nullptr || !pendingAsync_.empty(); }

void SceneManager::endOfFrame() {
    if (pendingSync_) {
        const SceneDefinition* def = pendingSync_;
        // Cleared before the load runs, so a loadScene() called during the build stays pending for
        // a later call.
        pendingSync_ = nullptr;
        std::shared_ptr<void> prepared;
        if (def->prepare) prepared = def->prepare([](float) {});
        perform(*def, prepared);
        return;
    }
    // Samples the whole queue, not just the front, so waiting loads show progress too.
    for (const auto& pending : pendingAsync_) sample(*pending);
    if (pendingAsync_.empty()) return;
    // Loads finish in the order they were started: a front load that may not activate yet holds
    // back those behind it.
    std::shared_ptr<AsyncSceneLoad> load = pendingAsync_.front();
    if (!load->prepared_ || !load->allowActivation_.load()) return;
    pendingAsync_.erase(pendingAsync_.begin());
    std::shared_ptr<void> prepared = load->preparation_.get();  // waits when a sampler said it had ended
    if (load->worker_.joinable()) load->worker_.join();
    // Looked up by name again, since registerScene() may have replaced the definition since the
    // load started.
    if (const SceneDefinition* def = byName(load->sceneName_)) perform(*def, prepared);
    load->progress_.store(1.0f);
    load->done_.store(true);
}

void SceneManager::sample(AsyncSceneLoad& load) const {
    if (waitForPreparations_) load.preparation_.wait();
    LoadSample live;
    live.prepared = load.preparation_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    live.progress = live.prepared ? 0.9f : std::min(load.working_.load(), 0.9f);
    // A sampler, when set, gets the live state and the load's serial number, and its answer
    // decides what the load reports and when it may activate.
    const LoadSample seen = sampler_ ? sampler_(load.serial_, live) : live;
    load.prepared_ = seen.prepared;
    load.progress_.store(seen.prepared ? 0.9f : seen.progress);
}

void SceneManager::perform(const SceneDefinition& def, const std::shared_ptr<void>& prepared) {
    engine_.removeSceneObjects();
    engine_.eachSystem([this](EngineSystem& s) { s.sceneUnloaded(engine_); });
    // Set before the build, so code that runs during it already finds the new scene's name and
    // index.
    activeName_ = def.name;
    activeIndex_ = def.buildIndex;
    {
        // The inner block ends the deferral before the systems hear sceneLoaded, which promises
        // that the creation and enable hooks have run.
        Engine::HookDeferral defer(engine_);
        if (def.build) def.build(engine_, prepared);
    }
    engine_.eachSystem([this](EngineSystem& s) { s.sceneLoaded(engine_); });
    // A load frees much (the old scene, the new one's scratch), in holes the
    // allocator keeps: they go back to the system.
    FreeMemory::returnToSystem();
}

}  // namespace platform
