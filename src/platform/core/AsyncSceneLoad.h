#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// Progress of an asynchronous scene load. The scene's preparation (meshes,
// navmesh) runs off the main thread and reports 0 to 0.9; progress holds at
// 0.9 until activation is allowed, then the scene is built at the end of a
// frame like a plain load and isDone() turns true.
//
// What the game sees of the preparation changes only at the end of a frame,
// where the scene manager samples it (so a frame reads one value throughout,
// and a recorded run can give a replay the frames in which it changed).
class AsyncSceneLoad {
public:
    AsyncSceneLoad() = default;
    ~AsyncSceneLoad() {
        if (worker_.joinable()) worker_.join();
    }
    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool allowSceneActivation() const { return allowActivation_.load(); }
    void setAllowSceneActivation(bool allow) { allowActivation_.store(allow); }
    const std::string& sceneName() const { return sceneName_; }
    // Asynchronous loads of the run are numbered from 0 in the order started.
    std::uint64_t serial() const { return serial_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    std::uint64_t serial_ = 0;
    std::atomic<float> progress_{0.0f};
    bool prepared_ = false;             // as sampled: the preparation has ended
    std::atomic<float> working_{0.0f};  // written by the preparing thread
    std::atomic<bool> done_{false};
    std::atomic<bool> allowActivation_{true};
    std::future<std::shared_ptr<void>> preparation_;
    // Runs the preparation; joined once its result is taken, or here.
    std::thread worker_;
};

}  // namespace platform
