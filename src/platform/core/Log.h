#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Plain log lines at information or error level. Every line goes to standard
// error and into a bounded ring buffer that tests read: many log texts are part
// of the game's behaviour. Safe to call from any thread (ad SDK callbacks log
// from their own thread).
class Log {
public:
    enum class Level { Info, Error };

    struct Entry {
        Level level;
        std::string text;
    };

    static void info(std::string_view text);
    static void error(std::string_view text);

    // Oldest first; at most capacity() entries are kept.
    static std::vector<Entry> entries();
    static std::vector<std::string> lines();
    // True when some kept line equals text exactly.
    static bool contains(std::string_view text);
    // Number of kept lines equal to text.
    static std::size_t count(std::string_view text);
    static void clear();
    // Whether lines are also printed to standard error (on by default).
    static void setEcho(bool echo);
    static bool echo();
    // An entry as standard error shows it ("[error] text").
    static std::string format(const Entry& entry);
    static std::size_t capacity();
};

}  // namespace platform
