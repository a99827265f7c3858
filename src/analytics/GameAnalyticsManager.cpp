/*
 * Each Send method passes an event to the analytics service, then logs the result that call
 * returned. Session start and length are sent from the lifecycle hooks; the other events wait for
 * game code to call them. Event names are read from the fields at the moment of sending, so
 * changing a field changes the later events.
 */
#include "analytics/GameAnalyticsManager.h"

#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"

using platform::Log;
using platform::analytics::Analytics;
using platform::analytics::AnalyticsParameters;

platform::Ref<GameAnalyticsManager> GameAnalyticsManager::instance;

namespace {
const platform::StaticState::Registration registration(&GameAnalyticsManager::resetStatics);

std::string result(platform::analytics::AnalyticsResult r) {
    return std::string(platform::analytics::name(r));
}
}  // namespace

void GameAnalyticsManager::resetStatics() { instance = nullptr; }

void GameAnalyticsManager::onCreate() {
    if (!instance) {
        instance = this;
        engine().markSurvivesLoads(&gameObject());
    } else if (instance != this) {
        engine().destroy(&gameObject());
    }
    SendSessionStartData();
}

// Sent on quit rather than in onDestroy, so removing a duplicate does not report a session length.
void GameAnalyticsManager::onQuit() { SendSessionLengthData(); }

void GameAnalyticsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void GameAnalyticsManager::SendSessionStartData() {
    // The event is sent while the log text is being built, so removing this log line would also
    // stop the event.
    Log::info("Session start: " + result(Analytics::customEvent(session_start)));
}

void GameAnalyticsManager::SendSessionLengthData() {
    const auto seconds = static_cast<float>(platform::Time::realtimeSinceStartup());
    const auto sent = Analytics::customEvent(session_length, AnalyticsParameters{{"Seconds", seconds}});
    Log::info("Session length is " + platform::decimalText(seconds) + " seconds : " + result(sent));
}

void GameAnalyticsManager::SendHomeEnterData() {
    Log::info("Entered home : " + result(Analytics::customEvent(enter_home)));
}

void GameAnalyticsManager::SendLevelStartData(int level) {
    // The level becomes part of the event name, not a parameter: with the default prefix, level 7
    // is sent as "level_start7". Failures and wins keep one name and carry the level as a
    // parameter.
    const auto sent = Analytics::customEvent(level_start + std::to_string(level));
    Log::info("Level " + std::to_string(level) + " start: " + result(sent));
}

void GameAnalyticsManager::SendLevelFailureData(int level, int coinCount, int killCount) {
    // The colon and trailing space in "Coin: " and "Kill Count: " belong to the parameter keys, so
    // changing them would send the values under different keys.
    const auto sent = Analytics::customEvent(
        level_fail,
        AnalyticsParameters{{"Level", level}, {"Coin: ", coinCount}, {"Kill Count: ", killCount}});
    Log::info("Level " + std::to_string(level) + " failed : " + result(sent));
}

void GameAnalyticsManager::SendLevelWinData(int level, int coinCount) {
    const auto sent =
        Analytics::customEvent(level_win, AnalyticsParameters{{"Level", level}, {"Coin: ", coinCount}});
    Log::info("Level " + std::to_string(level) + " completed : " + result(sent));
}

void GameAnalyticsManager::SendGunPurchaseData(int gunID) {
    const auto sent = Analytics::customEvent(gun_purchase, AnalyticsParameters{{"Gun ID", gunID}});
    Log::info("Gun id " + std::to_string(gunID) + " purchased : " + result(sent));
}
