#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kCapacity = 8192;

struct LogState {
    std::mutex mutex;
    std::deque<Log::Entry> ring;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

// The repository root as this file was compiled: everything before src/platform/.
std::string_view sourceRoot() {
    constexpr std::string_view self = __FILE__;
    constexpr std::size_t at = self.rfind("src/platform/");
    return at == std::string_view::npos ? std::string_view() : self.substr(0, at);
}

void write(Log::Level level, std::string_view text, const char* file) {
    std::string subsystem = Log::subsystemOf(file);
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.ring.size() == kCapacity) s.ring.pop_front();
    s.ring.push_back({level, std::move(subsystem), std::string(text)});
    if (s.echo) std::fprintf(stderr, "%s\n", Log::format(s.ring.back()).c_str());
}

}  // namespace

void Log::info(std::string_view text, const char* file) { write(Level::Info, text, file); }
void Log::error(std::string_view text, const char* file) { write(Level::Error, text, file); }

std::string Log::subsystemOf(std::string_view file) {
    const std::string_view root = sourceRoot();
    if (root.empty() || !file.starts_with(root)) return {};
    file.remove_prefix(root.size());
    if (file.starts_with("src/")) file.remove_prefix(4);
    const std::size_t slash = file.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : file.substr(0, slash));
}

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

bool Log::contains(std::string_view text) { return count(text) > 0; }

std::size_t Log::count(std::string_view text) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::size_t n = 0;
    for (const Entry& e : s.ring) n += e.text == text ? 1u : 0u;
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
