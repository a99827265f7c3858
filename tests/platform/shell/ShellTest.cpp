#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/shell/Shell.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using platform::Log;
using platform::Shell;

namespace {

class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A stand-in opener that writes each argument it gets on its own line.
        recorder_ = dir_.path() / "opener";
        record_ = dir_.path() / "argv.txt";
        std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                                 << record_.string() << "'; done\n";
        std::filesystem::permissions(recorder_, std::filesystem::perms::owner_all);
        Shell::setOpener(recorder_.string());
        Shell::setLaunchWhenHeadless(true);
    }
    std::vector<std::string> recorded() {
        Shell::waitForLaunches();
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir_{"vantage-shell"};
    std::filesystem::path recorder_;
    std::filesystem::path record_;
};

TEST_F(ShellTest, RefusesEverythingButHttpAndHttpsAndStartsNothing) {
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "market://details?id=com.example.game",
                             "ftp://example.com/",
                             "http://",
                             "https:///path",
                             "https://-oProxyCommand=x/",
                             "https://exa mple.com/",
                             "https://example.com/\nrm -rf ~",
                             "https://example.com/\t",
                             " https://example.com/",
                             "httpx://example.com/",
                             "https://user:pass@example.com/",
                             "https://example.com@evil.example/",
                             "https://good.example\\@evil.example/",
                             "https://good.example\\evil.example/",
                             "https://ex\x01ample.com/",
                             "https://example.com/\x7f",
                             "https://ex\xc3\xa4mple.com/",
                             "https://example.com/caf\xc3\xa9",
                             "https://example.com:99999/",
                             "https://example.com:/",
                             "https://example.com:80x/",
                             "https://.example.com/",
                             "https://[::1/",
                             "https://[]/"};
    for (const char* url : refused) {
        Log::clear();
        EXPECT_EQ(Shell::openUrl(url), Shell::Result::Refused) << url;
        ASSERT_EQ(Log::entries().size(), 1u) << url;
        EXPECT_EQ(Log::entries()[0].level, Log::Level::Error);
        const std::string line = Log::entries()[0].text;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            << line;
    }
    EXPECT_TRUE(recorded().empty());
}

TEST_F(ShellTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const std::string canary = (dir_.path() / "CANARY").string();
    const std::string urls[] = {
        "https://play.example.com/store/apps/details?id=com.example.hunt&hl=en",
        "HTTP://Example.com/a;b|c&d",
        "https://example.com/$(touch${IFS}" + canary + ")`touch${IFS}" + canary + "`'\"*",
        "https://example.com:8080/x",
        "https://[::1]:8080/",
    };
    for (const std::string& url : urls) {
        EXPECT_EQ(Shell::openUrl(url), Shell::Result::Launched) << url;
        Shell::waitForLaunches();  // one at a time, so the record keeps their order
    }
    EXPECT_EQ(recorded(), std::vector<std::string>(std::begin(urls), std::end(urls)));
    EXPECT_FALSE(std::filesystem::exists(canary));
}

TEST_F(ShellTest, HeadlessRunsOnlyLogTheAddress) {
    Shell::setLaunchWhenHeadless(false);
    EXPECT_EQ(Shell::openUrl("https://example.com/privacy"), Shell::Result::Logged);
    EXPECT_TRUE(Log::contains("shell: open https://example.com/privacy"));
    EXPECT_TRUE(recorded().empty());
}

TEST_F(ShellTest, TheLogShowsAddressesShortened) {
    Shell::setLaunchWhenHeadless(false);
    struct Case {
        std::string url;
        std::string logged;
    };
    const Case cases[] = {
        {"https://example.com/apps?id=com.example.hunt&token=SECRET#top",
         "shell: open https://example.com/apps?..."},
        {"https://example.com/" + std::string(120, 'a'),
         "shell: open https://example.com/" + std::string(60, 'a') + "..."},
    };
    for (const Case& c : cases) {
        Log::clear();
        EXPECT_EQ(Shell::openUrl(c.url), Shell::Result::Logged);
        EXPECT_EQ(Log::lines(), std::vector<std::string>{c.logged});
    }
}

TEST_F(ShellTest, AMissingOpenerIsReportedNotFatal) {
    Shell::setOpener((dir_.path() / "no-such-opener").string());
    EXPECT_EQ(Shell::openUrl("https://example.com/"), Shell::Result::LaunchFailed);
    EXPECT_EQ(Log::entries().back().level, Log::Level::Error);
}

}  // namespace
