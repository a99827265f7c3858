/*
 * Turns named events into JSON lines and hands them to a background service, waiting for each
 * result. One mutex guards the service pointer shared by starting, stopping and sending. A send
 * checks and builds its text before taking that lock, so bad data is reported as such even when no
 * service is running.
 */
#include "platform/analytics/Analytics.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/JsonText.h"
#include "platform/core/StaticState.h"

namespace platform::analytics {
namespace {

struct State {
    std::mutex mutex;
    std::unique_ptr<AnalyticsService> service;
};

// A function-local static is built on first use, so it is ready whatever order the static objects
// of other source files are initialised in.
State& state() {
    static State s;
    return s;
}

const StaticState::Registration registration(&Analytics::resetStatics);

bool appendNumber(std::string& out, const AnalyticsValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        out += std::to_string(*i);
        return true;
    }
    const float f = std::get<float>(value);
    // JSON has no form for NaN or infinity, so such a value fails the whole event.
    if (!std::isfinite(f)) return false;
    char digits[32];
    // Without a precision this gives the shortest text that reads back as the same float, 0.1f as
    // 0.1 for example, and it ignores the locale.
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, f);
    if (ec != std::errc()) return false;
    out.append(digits, end);
    return true;
}

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the current second: 5250 ms since the epoch gives 250. It
    // comes from the same clock reading as the seconds, so the two agree.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

void Analytics::start(const std::filesystem::path& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old service is destroyed first: its destructor finishes the queued lines and closes its
    // file before a new service can open one.
    s.service.reset();
    s.service = std::make_unique<AnalyticsService>(file);
}

void Analytics::stop() {
    // Declared outside the locked block, so the service is destroyed, and its thread joined, after
    // the mutex is released.
    std::unique_ptr<AnalyticsService> stopping;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        stopping = std::move(s.service);
    }
}

bool Analytics::started() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.service != nullptr;
}

// After a failure out may hold an unfinished line, so use it only when the result is Ok.
AnalyticsResult Analytics::line(const std::string& name, const AnalyticsParameters& parameters,
                                std::string& out) {
    out.clear();
    if (name.empty()) return AnalyticsResult::InvalidData;
    if (parameters.size() > kMaxParameters) return AnalyticsResult::TooManyItems;
    out = "{\"event\":";
    appendJsonString(out, name);
    out += ",\"parameters\":{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].first.empty()) return AnalyticsResult::InvalidData;
        if (i > 0) out += ',';
        appendJsonString(out, parameters[i].first);
        out += ':';
        if (!appendNumber(out, parameters[i].second)) return AnalyticsResult::InvalidData;
    }
    out += "},\"time\":";
    appendJsonString(out, utcNow());
    out += '}';
    return AnalyticsResult::Ok;
}

AnalyticsResult Analytics::customEvent(const std::string& name) { return customEvent(name, {}); }

AnalyticsResult Analytics::customEvent(const std::string& name, const AnalyticsParameters& parameters) {
    std::string text;
    if (const AnalyticsResult built = line(name, parameters, text); built != AnalyticsResult::Ok)
        return built;
    std::future<AnalyticsResult> written;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.service) return AnalyticsResult::NotInitialized;
        // Queued under the lock, so a stop cannot destroy the service during the call. The wait
        // below is outside it, letting other threads queue meanwhile; a stop in between still
        // drains the queue, so the future is answered.
        written = s.service->append(std::move(text));
    }
    return written.get();
}

void Analytics::resetStatics() { stop(); }

}  // namespace platform::analytics
