#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace platform {

// The preference store as the game reaches it: static calls on the store the
// app installed at start-up. Main thread only, like the store itself.
class Prefs {
public:
    static int getInt(std::string_view key, int def = 0);
    static void setInt(std::string_view key, int v);
    static float getFloat(std::string_view key, float def = 0.0f);
    static void setFloat(std::string_view key, float v);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setString(std::string_view key, std::string_view v);
    static bool hasKey(std::string_view key);

    // Budgets of the waits for the disk: at a moment the game reports
    // progress (a level's outcome, where the game stands still anyway), and
    // at quit.
    static constexpr std::chrono::milliseconds kReportBudget{250};
    static constexpr std::chrono::milliseconds kQuitBudget{3000};
    // Waits at most `budget` for every write so far to be saved; true when it is.
    static bool flush(std::chrono::milliseconds budget = kReportBudget);
    // Why progress cannot be saved at the moment; nothing while saving works.
    static std::optional<std::string> saveProblem();

    // Replaces the current store (the old one is closed).
    static void install(std::unique_ptr<prefs::PreferenceStore> store);
    // The installed store; without one, a fresh in-memory store is made, so
    // tests and tools that never install one still run.
    static prefs::PreferenceStore& store();
    // Drops the installed store; the next use starts a fresh in-memory one.
    static void reset();
};

}  // namespace platform
