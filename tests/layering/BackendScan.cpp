/*
 * Finds the places where a source file names an outside library away from its permitted paths, by
 * matching text and without parsing C++. A table gives each library its path prefixes and two
 * predicates, one for header paths and one for identifiers. A scan first blanks comments and
 * literals without moving any character, then walks the original and the blanked text in step,
 * line by line. Include lines go to the header and folder rules; other lines are split into words
 * for the identifier predicates.
 */
#include "layering/BackendScan.h"

#include <cctype>
#include <set>

namespace {

// substr clamps its length to the text, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// prefix followed by an upper-case letter: btVector3, glDrawArrays, dtCrowd.
bool prefixThenUpper(std::string_view id, std::string_view prefix) {
    // The size test must come first, because id[prefix.size()] has to exist. The capital is what
    // separates library names from ordinary words: with prefix "al", alSourcePlay matches and
    // alive does not.
    return id.size() > prefix.size() && startsWith(id, prefix) &&
           std::isupper(static_cast<unsigned char>(id[prefix.size()]));
}

bool bulletHeader(std::string_view p) {
    return startsWith(p, "btBullet") || startsWith(p, "bullet/") || startsWith(p, "BulletCollision/") ||
           startsWith(p, "BulletDynamics/") || startsWith(p, "BulletSoftBody/") ||
           startsWith(p, "LinearMath/");
}
bool bulletIdentifier(std::string_view id) { return prefixThenUpper(id, "bt"); }

bool sdlHeader(std::string_view p) {
    return startsWith(p, "SDL2/") || startsWith(p, "SDL.h") || startsWith(p, "SDL_");
}
bool sdlIdentifier(std::string_view id) { return startsWith(id, "SDL_") || startsWith(id, "SDLK_"); }

bool openglHeader(std::string_view p) {
    return startsWith(p, "epoxy/") || startsWith(p, "GL/") || startsWith(p, "GLES") || startsWith(p, "KHR/");
}
bool openglIdentifier(std::string_view id) {
    // These names are listed whole because they fit neither the GL_ prefix nor the pattern of gl
    // and a capital.
    static const std::set<std::string_view> types{
        "GLuint",   "GLint",     "GLenum",     "GLfloat",  "GLdouble", "GLsizei", "GLsizeiptr",
        "GLintptr", "GLboolean", "GLbitfield", "GLchar",   "GLvoid",   "GLubyte", "GLbyte",
        "GLushort", "GLshort",   "GLsync",     "GLuint64", "GLint64",  "GLclampf"};
    return startsWith(id, "GL_") || types.count(id) || prefixThenUpper(id, "gl") || startsWith(id, "epoxy_");
}

bool openalHeader(std::string_view p) {
    return startsWith(p, "AL/") || p == "al.h" || p == "alc.h" || p == "alext.h" || p == "efx.h";
}
bool openalIdentifier(std::string_view id) {
    static const std::set<std::string_view> types{
        "ALuint", "ALint",   "ALenum",     "ALfloat",  "ALdouble", "ALsizei",   "ALboolean",  "ALchar",
        "ALvoid", "ALubyte", "ALbyte",     "ALushort", "ALshort",  "ALCdevice", "ALCcontext", "ALCenum",
        "ALCint", "ALCuint", "ALCboolean", "ALCchar",  "ALCsizei", "ALCvoid"};
    // The separate alc test is needed for names such as alcOpenDevice, where a lower-case c
    // follows al and the al pattern fails.
    return startsWith(id, "AL_") || startsWith(id, "ALC_") || types.count(id) || prefixThenUpper(id, "al") ||
           prefixThenUpper(id, "alc");
}

bool detourHeader(std::string_view p) {
    return startsWith(p, "recastnavigation/") || startsWith(p, "Detour") || startsWith(p, "Recast") ||
           startsWith(p, "DebugDraw");
}
bool detourIdentifier(std::string_view id) {
    return prefixThenUpper(id, "dt") || prefixThenUpper(id, "rc") || startsWith(id, "DT_") ||
           startsWith(id, "RC_");
}

bool sqliteHeader(std::string_view p) { return startsWith(p, "sqlite3"); }
bool sqliteIdentifier(std::string_view id) { return startsWith(id, "sqlite3") || startsWith(id, "SQLITE_"); }

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The path of an #include line, empty for any other line.
std::string_view includedPath(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#') return {};
    // White space is allowed between # and include, so an indented directive such as "#  include"
    // is found too.
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos || line.substr(at, 7) != "include") return {};
    const std::size_t open = line.find_first_of("<\"", at + 7);
    if (open == std::string_view::npos) return {};
    const std::size_t close = line.find(line[open] == '<' ? '>' : '"', open + 1);
    if (close == std::string_view::npos) return {};
    // The result is a view into line, so it is valid only as long as the caller's text.
    return line.substr(open + 1, close - open - 1);
}

// "platform/physics/internal/WorldImpl.h" -> "physics"; empty when the path
// is no internal header of a platform folder.
std::string_view internalFolder(std::string_view path) {
    if (!startsWith(path, "platform/")) return {};
    const std::string_view rest = path.substr(9);
    const std::size_t slash = rest.find('/');
    // The first slash after the folder name must open "/internal/". "platform/physics/Physics.h"
    // therefore gives an empty result, and so does an internal folder nested any deeper.
    if (slash == std::string_view::npos || !startsWith(rest.substr(slash), "/internal/")) return {};
    return rest.substr(0, slash);
}

// A platform folder's internal headers are for the folder and its tests, and
// for a backend's other homes (the benchmarks that drive the raw library).
bool mayIncludeInternal(std::string_view folder, std::string_view relativePath) {
    // The closing slash keeps a folder from matching another whose name merely begins the same
    // way.
    const std::string own = "platform/" + std::string(folder) + "/";
    if (startsWith(relativePath, "src/" + own) || startsWith(relativePath, "tests/" + own)) return true;
    for (const Backend& b : BackendScan::backends()) {
        // Two homes of the same backend may share internals. For physics, "src/platform/physics/"
        // and "bench/physics_bench.cpp" are both Bullet homes, so the benchmark may include the
        // header, while "src/rifle/Gun.cpp" may not.
        if (BackendScan::isHome(b, "src/" + own) && BackendScan::isHome(b, relativePath)) return true;
    }
    return false;
}

}  // namespace

// The table is built on the first call and then shared, so references to its entries stay valid.
// The names are also keys: the layering tests look up each library's include folders by them.
const std::vector<Backend>& BackendScan::backends() {
    // The window owns the GL context (it asks the loader for the version it got).
    static const std::vector<Backend> list{
        {"Bullet",
         {"src/platform/physics/", "tests/platform/physics/", "bench/physics_bench.cpp",
          "bench/rifle_bench.cpp", "bench/RawRays.h"},
         bulletHeader,
         bulletIdentifier},
        {"SDL", {"src/platform/window/", "tests/platform/window/"}, sdlHeader, sdlIdentifier},
        {"OpenGL",
         {"src/platform/render/", "tests/platform/render/", "src/platform/window/"},
         openglHeader,
         openglIdentifier},
        {"OpenAL", {"src/platform/audio/", "tests/platform/audio/"}, openalHeader, openalIdentifier},
        {"Detour", {"src/platform/nav/", "tests/platform/nav/"}, detourHeader, detourIdentifier},
        {"SQLite",
         {"src/platform/prefs/", "tests/platform/prefs/", "bench/prefs_bench.cpp"},
         sqliteHeader,
         sqliteIdentifier},
    };
    return list;
}

// Homes are plain prefixes of paths with forward slashes: an entry ending in a slash covers a
// whole folder, and a full file name covers that file.
bool BackendScan::isHome(const Backend& backend, std::string_view relativePath) {
    for (const std::string& home : backend.homes) {
        if (startsWith(relativePath, home)) return true;
    }
    return false;
}

std::string BackendScan::blankCommentsAndStrings(std::string_view source) {
    // Characters are replaced one for one and newlines kept, so the result has the source's length
    // and offsets. scan depends on this when it cuts the same range out of both texts.
    std::string out(source);
    const std::size_t n = out.size();
    auto blank = [&](std::size_t from, std::size_t to) {
        // The check against n is needed because a literal cut off after a backslash at the end of
        // the text gives an end of n + 1.
        for (std::size_t i = from; i < to && i < n; ++i) {
            if (out[i] != '\n') out[i] = ' ';
        }
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = out[i];
        if (c == '/' && i + 1 < n && out[i + 1] == '/') {
            const std::size_t end = out.find('\n', i);
            blank(i, end == std::string::npos ? n : end);
            i = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == '"' && i > 0 && out[i - 1] == 'R') {
            // R"delim( ... )delim"
            const std::size_t open = out.find('(', i);
            if (open == std::string::npos) break;
            // In R"x(a)x" the delimiter is x, so only )x" closes the literal, and a lone quote in
            // the body does not end it.
            const std::string closing = ")" + out.substr(i + 1, open - i - 1) + "\"";
            const std::size_t end = out.find(closing, open);
            const std::size_t stop = end == std::string::npos ? n : end + closing.size();
            blank(i + 1, stop - 1);
            i = stop;
        } else if (c == '"' || (c == '\'' && (i == 0 || !identifierChar(out[i - 1])))) {
            // A character literal, not a digit separator (1'000).
            std::size_t j = i + 1;
            while (j < n && out[j] != c && out[j] != '\n') j += out[j] == '\\' ? 2u : 1u;
            // Both quotes stay in place. A backslash skips the character after it, so an escaped
            // quote does not end the literal, and an unclosed one stops at the newline.
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<Offence> BackendScan::scan(std::string_view relativePath, std::string_view source) {
    std::vector<Offence> found;
    const std::string blanked = blankCommentsAndStrings(source);
    std::size_t begin = 0;
    // The loop also runs when begin equals the size, which covers an empty last line, and ends
    // because begin then moves to end + 1.
    for (int line = 1; begin <= source.size(); ++line) {
        std::size_t end = source.find('\n', begin);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view raw = source.substr(begin, end - begin);
        const std::string_view code = std::string_view(blanked).substr(begin, end - begin);
        begin = end + 1;

        // An #include in code (not in a comment); its path read from the raw line.
        if (!includedPath(code).empty()) {
            // Blanking keeps the quotes but wipes a quoted path, so the blanked line can only tell
            // that this is an include.
            const std::string_view path = includedPath(raw);
            for (const Backend& b : backends()) {
                // The rules are independent, so one include can give several offences: a quoted
                // Bullet header in "src/platform/core/" is reported for Bullet and again for the
                // engine rule.
                if (b.ownsHeader(path) && !isHome(b, relativePath))
                    found.push_back({line, b.name, std::string(path)});
            }
            const std::string_view folder = internalFolder(path);
            if (!folder.empty() && !mayIncludeInternal(folder, relativePath)) {
                found.push_back({line, "internal", std::string(path)});
            }
            // The engine never reaches up into the game.
            if (startsWith(relativePath, "src/platform/") && code.find('"') != std::string_view::npos &&
                !startsWith(path, "platform/")) {
                // Only quoted includes get here, so <vector> passes.
                found.push_back({line, "engine", std::string(path)});
            }
            // Blanking leaves an angle-bracket path readable, so without this step
            // btBulletDynamicsCommon would be reported again as an identifier.
            continue;
        }
        std::size_t at = 0;
        while (at < code.size()) {
            if (!identifierChar(code[at])) {
                ++at;
                continue;
            }
            std::size_t stop = at;
            while (stop < code.size() && identifierChar(code[stop])) ++stop;
            const std::string_view word = code.substr(at, stop - at);
            at = stop;
            // 1.5e3f splits at the dot into 1 and 5e3f, which both start with a digit.
            if (std::isdigit(static_cast<unsigned char>(word[0]))) continue;  // a number: 1.5e3f, 0x1F
            for (const Backend& b : backends()) {
                if (b.ownsIdentifier(word) && !isHome(b, relativePath))
                    found.push_back({line, b.name, std::string(word)});
            }
        }
    }
    return found;
}
