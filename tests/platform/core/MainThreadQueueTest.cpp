/*
 * Checks a queue that takes work from one thread and runs it on whichever thread calls drain(), in
 * posting order. Draining returns the number of jobs run, and closing ends both waiting and future
 * work.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainThreadQueue.h"

namespace {

TEST(MainThreadQueue, RunsPostedWorkInOrderOnTheDrainingThreadOnly) {
    platform::MainThreadQueue queue;
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            queue.post([&, i] {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
    });
    // Joining first makes all three posts visible here and lets the vectors be read without a
    // lock.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the drain";
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    platform::MainThreadQueue queue;
    int later = 0;
    // The outer job posts the inner one while drain() is running, so each drain counts one job. A
    // drain that looped until empty would never end for work that reposts itself.
    queue.post([&] { queue.post([&] { ++later; }); });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(later, 1);
}

TEST(MainThreadQueue, AClosedQueueDropsWhatWaitsAndRefusesMore) {
    platform::MainThreadQueue queue;
    int ran = 0;
    queue.post([&] { ++ran; });
    queue.close();
    queue.post([&] { ++ran; });
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(ran, 0);
}

}  // namespace
