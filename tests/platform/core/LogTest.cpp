/*
 * Checks that the log stores each entry with its text, level and the folder of the source that
 * wrote it, and that this folder is worked out from the compiled-in file path. The entries are
 * shared through static calls, so the first test clears them before and after its own writes.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

using platform::Log;

// The repository root as this test was compiled.
std::string root() {
    // Cuts the path before the last match of this folder: "/w/tests/platform/core/LogTest.cpp"
    // gives "/w/". A relative path gives an empty root, and the cases below still hold together.
    const std::string_view self = __FILE__;
    return std::string(self.substr(0, self.rfind("tests/platform/core/")));
}

TEST(Log, EntryKeepsTheTextAndNamesTheWritersFolder) {
    Log::clear();
    Log::setEcho(false);
    Log::error("Scene 'Nowhere' cannot be loaded: it is not registered");
    Log::info("Level 3 begins");
    // Echo comes back on before the first check, because a failing ASSERT leaves the test at once.
    Log::setEcho(true);
    const auto entries = Log::entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Scene 'Nowhere' cannot be loaded: it is not registered");
    EXPECT_EQ(entries[0].subsystem, "tests/platform/core");
    EXPECT_EQ(Log::format(entries[0]), "[error] Scene 'Nowhere' cannot be loaded: it is not registered");
    EXPECT_EQ(Log::format(entries[1]), "[info] Level 3 begins");
    EXPECT_TRUE(Log::contains("Level 3 begins"));
    Log::clear();
}

TEST(Log, SubsystemIsTheSourceFolderUnderSrc) {
    struct Case {
        std::string file;
        const char* subsystem;
    };
    // Only "src/" is dropped from the result; other top folders stay in it, and a path outside the
    // repository gives an empty name.
    const Case cases[] = {
        {root() + "src/rifle/Gun.cpp", "rifle"},
        {root() + "src/platform/physics/PhysicsWorld.cpp", "platform/physics"},
        {root() + "src/scenes/gameplay/Templates.h", "scenes/gameplay"},
        {root() + "bench/soak_bench.cpp", "bench"},
        {root() + "tests/hunt/TimerTest.cpp", "tests/hunt"},
        {"/usr/include/c++/12/bits/stl_vector.h", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::subsystemOf(c.file), c.subsystem) << c.file;
}

}  // namespace
