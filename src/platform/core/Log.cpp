/*
 * Keeps the latest log lines in one process-wide ring and echoes them to standard error while echo
 * is on. Both levels go through write(), and whatever touches the ring or the echo flag holds the
 * same mutex. The queries return copies or counts, so callers never hold a reference into the
 * ring.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr std::size_t kCapacity = 8192;

struct LogState {
    std::mutex mutex;
    std::deque<Log::Entry> ring;
    bool echo = true;
};

LogState& state() {
    // Built on first use, so static initializers elsewhere can log too.
    static LogState s;
    return s;
}

void write(Log::Level level, std::string_view text) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.ring.size() == kCapacity) s.ring.pop_front();
    s.ring.push_back({level, std::string(text)});
    // Printed under the lock, so the output keeps the ring's order.
    if (s.echo) std::fprintf(stderr, "%s\n", Log::format(s.ring.back()).c_str());
}

}  // namespace

void Log::info(std::string_view text) { write(Level::Info, text); }
void Log::error(std::string_view text) { write(Level::Error, text); }

std::vector<Log::Entry> Log::entries() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return {s.ring.begin(), s.ring.end()};
}

std::vector<std::string> Log::lines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.ring.size());
    for (const Entry& e : s.ring) out.push_back(e.text);
    return out;
}

// Must not lock here: count() takes the mutex, which is not recursive.
bool Log::contains(std::string_view text) { return count(text) > 0; }

std::size_t Log::count(std::string_view text) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::size_t n = 0;
    for (const Entry& e : s.ring) n += e.text == text ? 1 : 0;
    return n;
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ring.clear();
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

bool Log::echo() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.echo;
}

std::string Log::format(const Entry& entry) {
    return (entry.level == Level::Error ? "[error] " : "[info] ") + entry.text;
}

std::size_t Log::capacity() { return kCapacity; }

}  // namespace platform
