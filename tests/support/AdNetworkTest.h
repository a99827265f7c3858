#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "support/EngineTest.h"

// A fresh world whose local ad networks run on the engine's clock (answers
// after 0.5 s, every request filled), so a test steps frames and knows when
// each answer lands; the network threads are stopped after each test.
class AdNetworkTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Settings for the networks; call before the first SDK call of a test.
    void configure(double fillRate, double latency = 0.5);

    void seconds(double s);
    // Taps the middle of the active object named name, as a finger would.
    bool tap(const std::string& name);

    platform::ads::AdNetworkSettings settings;
};

// What the networks delivered, and on which threads. Filled from the
// network threads.
class Deliveries {
public:
    void note(std::string what) {
        std::lock_guard<std::mutex> lock(mutex_);
        notes_.push_back(std::move(what));
        if (std::this_thread::get_id() == main_) onMainThread_ = true;
    }
    std::vector<std::string> notes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return notes_;
    }
    bool anyOnMainThread() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return onMainThread_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> notes_;
    const std::thread::id main_ = std::this_thread::get_id();
    bool onMainThread_ = false;
};
