#pragma once

#include <string>
#include <string_view>
#include <vector>

// The outside libraries behind the engine's backends, where each may be
// named, and a scanner that finds them named anywhere else.
//
// A backend's headers and identifiers (btVector3, SDL_Event, GLuint, ALuint,
// dtCrowd, sqlite3_open, ...) belong in its folder under src/platform/, in
// that folder's tests, and in the few benchmarks that measure the raw library
// beside ours. A header under a platform folder's internal/ belongs to that
// folder (and its tests) alone, and nothing under src/platform/ includes a
// game folder's header. Comments and string literals do not count.
struct Backend {
    std::string name;
    // Path prefixes, relative to the source root, where the library may appear.
    std::vector<std::string> homes;
    // Whether an #include path is one of the library's headers.
    bool (*ownsHeader)(std::string_view path);
    // Whether an identifier is one of the library's types, functions or constants.
    bool (*ownsIdentifier)(std::string_view identifier);
};

struct Offence {
    int line = 0;
    std::string backend;
    std::string what;
};

class BackendScan {
public:
    static const std::vector<Backend>& backends();
    // The source with the insides of comments, string and character literals
    // turned into spaces, lines kept where they were.
    static std::string blankCommentsAndStrings(std::string_view source);
    // Every place where source, found at relativePath (such as
    // "src/rifle/Gun.cpp"), names a backend outside its homes, includes
    // another folder's internal header, or (in the engine) a game header.
    static std::vector<Offence> scan(std::string_view relativePath, std::string_view source);
    static bool isHome(const Backend& backend, std::string_view relativePath);
};
