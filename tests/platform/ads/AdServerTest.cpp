/*
 * Checks that a server on a driven clock runs posted work only as the test advances time, on a
 * thread other than the test's, ordered by due time and then by posting. The tests read results
 * straight after advanceTo, so that call must return only once the due work has run. Random draws
 * follow from the constructor's seed alone.
 */
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/AdServer.h"

using platform::ads::AdServer;

namespace {

TEST(AdServer, ADrivenClockRunsWorkWhenDueInOrderOnTheServerThread) {
    AdServer server(AdServer::Clock::Driven, 1);
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    const auto note = [&](const char* what) {
        std::lock_guard<std::mutex> lock(mutex);
        ran.emplace_back(what);
        threads.push_back(std::this_thread::get_id());
    };
    server.post(0.5, [&] { note("b"); });
    // Posted after b but due earlier. a1 and a2 share a due time, so only posting order separates
    // them.
    server.post(0.2, [&] { note("a1"); });
    server.post(0.2, [&] { note("a2"); });
    // Work that posts work counts from its own due time (0.6 + 0.3 = 0.9).
    server.post(0.6, [&] {
        server.post(0.3, [&] { note("d"); });
        note("c");
    });

    server.advanceTo(0.19);
    EXPECT_TRUE(ran.empty());
    server.advanceTo(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b"}));
    // Were d counted from this advance, it would fall due at 1.19 and miss the advance to 0.9.
    server.advanceTo(0.89);
    EXPECT_EQ(ran.size(), 4u);
    server.advanceTo(0.9);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b", "c", "d"}));
    for (const auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AdServer, ADrivenClockNeverGoesBackAndRunsNothingBetweenAdvances) {
    AdServer server(AdServer::Clock::Driven, 1);
    int ran = 0;
    server.advanceTo(2.0);
    server.advanceTo(1.0);
    EXPECT_EQ(server.now(), 2.0);
    server.post(0.0, [&] { ++ran; });
    // Due at once, yet it waits for the next advance (the next frame).
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // This moves no time, yet must run work due at exactly 2.0 + 0.0.
    server.advanceTo(2.0);
    EXPECT_EQ(ran, 1);
}

TEST(AdServer, TheSameSeedDrawsTheSameAnswers) {
    AdServer a(AdServer::Clock::Driven, 7);
    AdServer b(AdServer::Clock::Driven, 7);
    AdServer c(AdServer::Clock::Driven, 8);
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        const double x = a.draw();
        EXPECT_EQ(x, b.draw());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        // One differing draw in eight is enough; after it c is no longer drawn.
        differs = differs || x != c.draw();
    }
    EXPECT_TRUE(differs);
}

TEST(AdServer, StoppingDropsWhatIsNotDue) {
    int ran = 0;
    {
        // The inner scope destroys the server before ran is read.
        AdServer server(AdServer::Clock::Driven, 1);
        server.post(5.0, [&] { ++ran; });
    }
    EXPECT_EQ(ran, 0);
}

}  // namespace
