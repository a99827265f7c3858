#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/analytics/AnalyticsResult.h"

namespace platform::analytics {

// A parameter value of an event: a whole number or a real.
using AnalyticsValue = std::variant<int, float>;
// Parameters in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The analytics SDK: named custom events, with or without parameters, each
// answered with a result code. Behind it runs a local service on a thread
// of its own that appends every event to a file, one JSON object a line:
//   {"event":"level_win","parameters":{"Level":3,"Coin: ":150},"time":"2025-01-31T12:00:00.250Z"}
// (time: the wall clock, UTC). A send returns once the service has written
// the line, or failed to: the result says which.
class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::size_t kMaxParameters = 10;

    // Starts the service appending to file (made when missing, never
    // truncated). A file that cannot be opened fails every send with
    // WriteFailed until it can.
    static void start(const std::filesystem::path& file);
    // Stops the service; later sends give NotInitialized.
    static void stop();
    static bool started();

    static AnalyticsResult customEvent(const std::string& name);
    static AnalyticsResult customEvent(const std::string& name, const AnalyticsParameters& parameters);

    // The JSON line an event is recorded as (without the newline), or
    // nothing valid: the result says why.
    static AnalyticsResult line(const std::string& name, const AnalyticsParameters& parameters,
                                std::string& out);

    static void resetStatics();
};

}  // namespace platform::analytics
