#include "platform/ads/AdServer.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform::ads {

AdServer::AdServer(Clock clock, std::uint64_t seed) : clock_(clock), random_(seed) {
    if (auto thread = Threads::start([this] { run(); })) {
        thread_ = std::move(*thread);
    } else {
        // Like a network that cannot be reached: nothing is ever answered.
        stopping_ = true;
        static std::once_flag said;
        std::call_once(said,
                       [] { Log::error("Ads: no thread of its own could be started; no ads this session"); });
    }
}

AdServer::~AdServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    settled_.notify_all();
    if (thread_.joinable()) thread_.join();
}

double AdServer::nowLocked() const {
    // Work posting more work counts from its own due time.
    if (clock_ == Clock::Driven) return busy_ ? runningDue_ : drivenNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double AdServer::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nowLocked();
}

double AdServer::draw() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

void AdServer::post(double delaySeconds, std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push({nowLocked() + std::max(delaySeconds, 0.0), nextOrder_++, std::move(work)});
    }
    wake_.notify_all();
}

void AdServer::advanceTo(double seconds) {
    if (clock_ != Clock::Driven || onServerThread()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    drivenNow_ = std::max(drivenNow_, seconds);
    advancing_ = true;
    wake_.notify_all();
    settled_.wait(
        lock, [this] { return stopping_ || (!busy_ && (jobs_.empty() || jobs_.top().due > drivenNow_)); });
    advancing_ = false;
}

void AdServer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // A driven clock runs work only while advanceTo waits for it, so
        // answers land at the same point of the same frame every run.
        const bool mayRun = clock_ == Clock::Wall || advancing_;
        if (mayRun && !jobs_.empty() && jobs_.top().due <= nowLocked()) {
            Job job = std::move(const_cast<Job&>(jobs_.top()));
            jobs_.pop();
            busy_ = true;
            runningDue_ = job.due;
            lock.unlock();
            job.work();
            job.work = nullptr;  // what the work holds goes on this thread, unlocked
            lock.lock();
            busy_ = false;
            continue;
        }
        settled_.notify_all();
        if (clock_ == Clock::Wall && !jobs_.empty()) {
            const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(jobs_.top().due));
            wake_.wait_until(lock, due);
        } else {
            wake_.wait(lock);
        }
    }
    // Dropped work is released here, on the server thread, like the rest.
    std::priority_queue<Job, std::vector<Job>, Later> dropped;
    dropped.swap(jobs_);
    lock.unlock();
}

}  // namespace platform::ads
