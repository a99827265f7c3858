#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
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
        std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record_.string()
                                 << "'; done\n";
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
                             "httpx://example.com/"};
    for (const char* url : refused) {
        Log::clear();
        EXPECT_EQ(Shell::openUrl(url), Shell::Result::Refused) << url;
        ASSERT_EQ(Log::entries().size(), 1u) << url;
        EXPECT_EQ(Log::entries()[0].level, Log::Level::Error);
        EXPECT_EQ(Log::entries()[0].text.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(recorded().empty());
}

TEST_F(ShellTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const std::string canary = (dir_.path() / "CANARY").string();
    const std::string urls[] = {
        "https://play.example.com/store/apps/details?id=com.example.hunt&hl=en",
        "HTTP://Example.com/a;b|c&d",
        "https://example.com/$(touch${IFS}" + canary + ")`touch${IFS}" + canary + "`'\"*",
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

TEST_F(ShellTest, AMissingOpenerIsReportedNotFatal) {
    Shell::setOpener((dir_.path() / "no-such-opener").string());
    EXPECT_EQ(Shell::openUrl("https://example.com/"), Shell::Result::LaunchFailed);
    EXPECT_EQ(Log::entries().back().level, Log::Level::Error);
}

}  // namespace
