#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace platform::ads {

// The local stand-in for an ad network's servers: one thread of its own that
// runs posted work after a delay, the way a network answers a request after
// its latency. Every answer, and every callback an SDK raises from it, runs
// on this thread. When the system refuses the thread, the server is like a
// network out of reach: posted work is dropped and never answered.
//
// Its clock is either the wall clock (Wall: the network answers while the
// game runs, as a real one does) or driven from outside (Driven: advanceTo()
// moves it and waits until everything due by then has run; headless runs
// drive it with the engine's real-time clock, so they repeat exactly).
class AdServer {
public:
    enum class Clock { Wall, Driven };

    AdServer(Clock clock, std::uint64_t seed);
    // Stops the thread; work not yet run is dropped.
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    // Any thread. Runs work on the server thread delaySeconds from now.
    // Work due at the same moment runs in the order posted.
    void post(double delaySeconds, std::function<void()> work);
    // Driven clock: moves it to seconds (never back) and returns once every
    // piece of work due by then, including work that work posted, has run.
    // Work runs only within these calls.
    void advanceTo(double seconds);
    double now() const;
    // A uniform draw in [0, 1) from the server's own seeded source.
    double draw();
    bool onServerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Job {
        double due;
        std::uint64_t order;
        std::function<void()> work;
    };
    struct Later {
        bool operator()(const Job& a, const Job& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    double nowLocked() const;
    void run();

    const Clock clock_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::priority_queue<Job, std::vector<Job>, Later> jobs_;
    std::uint64_t nextOrder_ = 0;
    double drivenNow_ = 0.0;
    double runningDue_ = 0.0;
    bool busy_ = false;
    bool advancing_ = false;
    bool stopping_ = false;
    std::mt19937_64 random_;
    std::thread thread_;
};

}  // namespace platform::ads
