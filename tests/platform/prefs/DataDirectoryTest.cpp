/*
 * Checks which folder is chosen for saved data: an explicit override first, then XDG_DATA_HOME,
 * then HOME, then the home folder from the user database. Each case sets the two variables through
 * a guard that puts the old values back when it goes out of scope. The environment belongs to the
 * whole process, so these tests must not run beside other threads that read it.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/DataDirectory.h"

using platform::prefs::DataDirectory;
namespace fs = std::filesystem;

namespace {

// Sets (or, for nullopt, unsets) an environment variable and restores it.
class ScopedEnv {
public:
    // The old value is copied before apply runs, because setenv may invalidate the pointer that
    // getenv returned. The name is kept as a bare pointer and must outlive the guard; the tests
    // pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { apply(old_); }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    const char* name;
    std::optional<fs::path> override;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;  // relative means: under the working folder
};

TEST(DataDirectoryTest, OverrideThenXdgThenHome) {
    const Case cases[] = {
        {"override wins", fs::path("/srv/save"), "/xdg", "/home/u", "/srv/save"},
        {"relative override made absolute", fs::path("saves/./a/../b"), "/xdg", "/home/u", "saves/b"},
        {"empty override ignored", fs::path(), "/xdg", "/home/u", "/xdg/vantage"},
        {"xdg", std::nullopt, "/xdg/data/", "/home/u", "/xdg/data/vantage"},
        {"relative xdg ignored", std::nullopt, "xdg", "/home/u", "/home/u/.local/share/vantage"},
        {"empty xdg ignored", std::nullopt, "", "/home/u/", "/home/u/.local/share/vantage"},
        {"home", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/vantage"},
        {"trailing separator dropped", fs::path("/srv/save/"), std::nullopt, "/home/u", "/srv/save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The working folder differs from run to run, so a relative expectation such as saves/b is
        // completed here.
        const fs::path expected = c.expected.is_absolute() ? c.expected : fs::current_path() / c.expected;
        EXPECT_EQ(DataDirectory::resolve(c.override), expected);
    }
}

TEST(DataDirectoryTest, WithoutHomeTheUserDatabaseNamesTheHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const fs::path dir = DataDirectory::resolve(std::nullopt);
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.filename(), "vantage");
    // The home folder depends on the machine, so only the tail is checked: two steps up from the
    // last folder, past share, lies .local.
    EXPECT_EQ(dir.parent_path().parent_path().filename(), ".local");
}

TEST(DataDirectoryTest, DatabaseFileLivesInTheDataFolder) {
    EXPECT_EQ(DataDirectory::databaseFile("/srv/save"), fs::path("/srv/save/prefs.sqlite3"));
}

}  // namespace
