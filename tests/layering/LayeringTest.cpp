// The layers of the source tree, read from the tree itself and from the
// build's compile commands: a backend's library stays in its folder, no game
// source is compiled with a backend's include folder, and every source file
// is built by some target.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layering/BackendScan.h"

namespace fs = std::filesystem;

namespace {

struct ScanCase {
    const char* path;
    const char* code;
    const char* backend;  // "" when nothing may be reported
};

class BackendScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BackendScanCases, ReportsTheBackendOrNothing) {
    const ScanCase& c = GetParam();
    SCOPED_TRACE(std::string(c.path) + ": " + c.code);
    const std::vector<Offence> found = BackendScan::scan(c.path, c.code);
    if (std::string(c.backend).empty()) {
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(found.empty()) << found.front().backend << " " << found.front().what;
    } else {
        // This has to stop the test, because the checks below read the first element.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().backend, c.backend);
        EXPECT_EQ(found.front().line, 2);
    }
}

// Each backend has rows for a header and for an identifier outside its homes, followed by the
// folder rules, permitted places and look-alikes. The look-alikes guard the edges of the matching:
// in glm a lower-case m follows gl, ALineThatStaysClearGivesTheViewBack is not one of the whole AL
// type names, and the quote in 1'000 must not open a character literal.
INSTANTIATE_TEST_SUITE_P(
    Layering, BackendScanCases,
    ::testing::Values(
        ScanCase{"src/rifle/Gun.cpp", "\n#include <btBulletDynamicsCommon.h>", "Bullet"},
        ScanCase{"src/rifle/Gun.cpp", "\n#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>",
                 "Bullet"},
        ScanCase{"src/wildlife/Enemy.cpp", "int a;\nbtVector3 v(0, 0, 0);", "Bullet"},
        ScanCase{"src/hunt/Game_Controller.h", "\n#include <AL/al.h>", "OpenAL"},
        ScanCase{"src/hunt/Game_Controller.cpp", "\nALuint source = 0;", "OpenAL"},
        ScanCase{"src/hunt/Game_Controller.cpp", "\nalSourcePlay(source);", "OpenAL"},
        ScanCase{"src/app/GameApp.cpp", "\n#include <SDL.h>", "SDL"},
        ScanCase{"src/app/GameApp.cpp", "\nSDL_Event e{};", "SDL"},
        ScanCase{"src/platform/ui/Text.cpp", "\n#include <epoxy/gl.h>", "OpenGL"},
        ScanCase{"src/scenes/hunt/HuntWorld.cpp", "\nGLuint texture = 0;", "OpenGL"},
        ScanCase{"src/scenes/hunt/HuntWorld.cpp", "\nglDrawArrays(GL_TRIANGLES, 0, 3);", "OpenGL"},
        ScanCase{"src/platform/ai/AnimalAI.cpp", "\n#include <DetourCrowd.h>", "Detour"},
        ScanCase{"src/platform/ai/AnimalAI.cpp", "\ndtCrowd* crowd = nullptr;", "Detour"},
        ScanCase{"src/progress/GlobalScripts.cpp", "\n#include <sqlite3.h>", "SQLite"},
        ScanCase{"src/progress/GlobalScripts.cpp", "\nsqlite3* db = nullptr;", "SQLite"},
        ScanCase{"tests/rifle/ShotTest.cpp", "\nbtVector3 v;", "Bullet"},
        ScanCase{"bench/core_bench.cpp", "\nsqlite3_open(path, &db);", "SQLite"},
        // Another folder's internal header.
        ScanCase{"src/rifle/Gun.cpp", "\n#include \"platform/physics/internal/WorldImpl.h\"", "internal"},
        ScanCase{"tests/rifle/ShotTest.cpp", "\n#include \"platform/nav/internal/CrowdWorld.h\"", "internal"},
        // The engine includes no game header.
        ScanCase{"src/platform/physics/Physics.cpp", "\n#include \"hunt/LevelTally.h\"", "engine"},
        ScanCase{"src/platform/core/Engine.cpp", "\n#include \"rifle/Gun.h\"", "engine"},
        ScanCase{"src/platform/core/Engine.cpp", "\n#include <vector>", ""},
        // At home: the backend's folder, its tests, the raw-library benchmarks.
        ScanCase{"src/platform/physics/internal/WorldImpl.h", "\n#include <btBulletDynamicsCommon.h>", ""},
        ScanCase{"src/platform/physics/RayQuery.cpp", "\n#include \"platform/physics/internal/WorldImpl.h\"",
                 ""},
        ScanCase{"tests/platform/physics/RaycastTest.cpp", "\nbtCollisionWorld::ClosestRayResultCallback cb;",
                 ""},
        ScanCase{"bench/physics_bench.cpp", "\n#include \"platform/physics/internal/BulletAccess.h\"", ""},
        ScanCase{"bench/prefs_bench.cpp", "\nsqlite3_exec(db, sql, nullptr, nullptr, nullptr);", ""},
        ScanCase{"src/platform/window/SdlWindow.cpp", "\nif (epoxy_gl_version() < 33) {}", ""},
        // Look-alikes that are not the libraries.
        ScanCase{"src/rifle/Gun.cpp", "\n// the btVector3 of the world, SDL_Event, sqlite3", ""},
        ScanCase{"src/rifle/Gun.cpp", "\n/* GLuint\n dtCrowd */", ""},
        ScanCase{"src/app/SavedProgress.cpp", "\nconst auto file = dir / \"prefs.sqlite3\";", ""},
        ScanCase{"src/app/SavedProgress.cpp", "\nconst char* s = R\"(SDL_Init(btVector3))\";", ""},
        ScanCase{"src/rifle/Gun.cpp", "\nglm::vec3 v = glm::normalize(dt * velocity); int alive = 1'000;",
                 ""},
        ScanCase{"tests/rifle/KillCamTest.cpp", "\nTEST_F(KillCam, ALineThatStaysClearGivesTheViewBack) {}",
                 ""},
        ScanCase{"src/rifle/Gun.cpp", "\nfloat f = 1.5e3f; bool albedo = altitude > 0; char c = 'x';", ""},
        ScanCase{"src/rifle/Gun.cpp", "\n#include \"platform/physics/Physics.h\"", ""}));

fs::path sourceRoot() { return fs::path(VANTAGE_SOURCE_DIR); }

// Binary mode leaves line endings as they are. A file that cannot be opened gives an empty string
// and no error, so a caller that needs content has to check for it.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Relative paths (such as "src/rifle/Gun.cpp") of the files under the given
// top folders whose extension is one of extensions.
std::vector<std::string> treeFiles(const std::vector<std::string>& tops,
                                   const std::set<std::string>& extensions) {
    std::vector<std::string> files;
    for (const std::string& top : tops) {
        // The iterator throws when a top folder does not exist, so a wrong root fails the test and
        // cannot pass as an empty tree.
        for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / top)) {
            if (entry.is_regular_file() && extensions.count(entry.path().extension().string())) {
                // generic_string uses forward slashes on every platform, as do the homes in the
                // backend table and the keys of compileCommands.
                files.push_back(fs::relative(entry.path(), sourceRoot()).generic_string());
            }
        }
    }
    // Directory order is unspecified; sorting keeps failure messages the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Layering, NoBackendAppearsOutsideItsFolder) {
    // Findings from all files are gathered before the single expectation, so one run prints the
    // full list, with entries such as "src/rifle/Gun.cpp:12: Bullet btVector3".
    std::string offences;
    for (const std::string& file : treeFiles({"src", "tests", "bench"}, {".h", ".cpp"})) {
        for (const Offence& o : BackendScan::scan(file, readFile(sourceRoot() / file))) {
            offences += file + ":" + std::to_string(o.line) + ": " + o.backend + " " + o.what + "\n";
        }
    }
    EXPECT_EQ(offences, "") << "backend names outside their folders (see BackendScan::backends)";
}

// The value of key in one object of the compile-command list, unescaped.
std::string jsonField(const std::string& object, const std::string& key) {
    // The match needs exactly one space after the colon, so the command list must be written in
    // that layout. A key that is not found gives an empty value.
    const std::string opener = "\"" + key + "\": \"";
    std::size_t at = object.find(opener);
    if (at == std::string::npos) return {};
    std::string value;
    for (at += opener.size(); at < object.size() && object[at] != '"'; ++at) {
        // The backslash is dropped and the next character taken as it is, so an escaped quote
        // becomes part of the value and does not end the loop.
        if (object[at] == '\\' && at + 1 < object.size()) ++at;
        value += object[at];
    }
    return value;
}

// Source file (relative) -> every compile command given for it.
std::multimap<std::string, std::string> compileCommands() {
    const std::string text = readFile(VANTAGE_COMPILE_COMMANDS);
    std::multimap<std::string, std::string> commands;
    const std::string root = sourceRoot().generic_string() + "/";
    // An object is the text from one { to the next }, which relies on entries having no nested
    // objects and no braces inside their strings.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string object = text.substr(open, close - open);
        std::string file = jsonField(object, "file");
        // rfind with position 0 is a starts-with test. Because root ends in a slash, what remains
        // looks like "src/rifle/Gun.cpp"; a file outside the root keeps its path as given.
        if (file.rfind(root, 0) == 0) file = file.substr(root.size());
        // A file compiled by several targets has several commands, and the multimap keeps them all
        // so that each one gets checked.
        commands.emplace(file, jsonField(object, "command"));
        open = close;
    }
    return commands;
}

TEST(Layering, NoGameSourceIsCompiledWithABackendsIncludeFolder) {
    // "Bullet=/usr/include/bullet|SDL=/usr/include/SDL2|..."
    std::multimap<std::string, std::string> folders;
    std::istringstream list(VANTAGE_BACKEND_INCLUDES);
    for (std::string pair; std::getline(list, pair, '|');) {
        const std::size_t eq = pair.find('=');
        // A pair with nothing after the equals sign, such as "SDL=", is skipped. A library with
        // several folders appears in several pairs, which the multimap keeps side by side.
        if (eq != std::string::npos && pair.size() > eq + 1)
            folders.emplace(pair.substr(0, eq), pair.substr(eq + 1));
    }
    // Without this check and the one on commands, empty input would leave the loops nothing to
    // compare and the test would pass.
    ASSERT_FALSE(folders.empty());
    const auto commands = compileCommands();
    ASSERT_FALSE(commands.empty()) << VANTAGE_COMPILE_COMMANDS;
    std::string offences;
    for (const auto& [file, command] : commands) {
        // Only files under src/ are held to this rule; commands for tests and benchmarks are
        // passed over.
        if (file.rfind("src/", 0) != 0) continue;
        std::istringstream words(command);
        // The command is split at white space and compared word by word, so /usr/include/bullet
        // does not match a longer path that begins with it.
        const std::vector<std::string> args{std::istream_iterator<std::string>(words), {}};
        for (const Backend& b : BackendScan::backends()) {
            if (BackendScan::isHome(b, file)) continue;
            // A library without a listed folder gives an empty range, so nothing is compared for
            // it.
            const auto [from, to] = folders.equal_range(b.name);
            for (auto it = from; it != to; ++it) {
                const std::string& dir = it->second;
                // The bare folder covers a flag and its path written as two words; the other two
                // forms cover -I and -isystem joined to the path.
                if (std::find_if(args.begin(), args.end(), [&](const std::string& a) {
                        return a == dir || a == "-I" + dir || a == "-isystem" + dir;
                    }) != args.end()) {
                    offences.append(file).append(": ").append(b.name).append(" ").append(dir).append("\n");
                }
            }
        }
    }
    EXPECT_EQ(offences, "")
        << "backends are linked PRIVATE to their own library (cmake/VantageLibrary.cmake)";
}

TEST(Layering, EverySourceFileIsBuilt) {
    const auto commands = compileCommands();
    std::vector<std::string> tops{"src", "tests"};
    // Without the benchmark targets their sources have no compile command, and each would be
    // listed as missing.
    if (VANTAGE_BENCH_BUILT) tops.push_back("bench");
    std::string missing;
    for (const std::string& file : treeFiles(tops, {".cpp"})) {
        // Both sides use paths relative to the source root, so a plain key lookup is enough.
        // Headers are not in the list, since they are not compiled on their own.
        if (!commands.count(file)) missing += file + "\n";
    }
    EXPECT_EQ(missing, "") << "sources no target lists (each folder's CMakeLists.txt names its files)";
}

}  // namespace
