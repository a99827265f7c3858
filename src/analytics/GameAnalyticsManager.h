#pragma once

#include <string>

#include "platform/core/Component.h"

// Sends the game's named events to the analytics service and writes one log
// line with the result of each. Every creation sends a session start (a
// duplicate too, before it removes its own object); the first one is the
// singleton and survives scene loads; the quit hook sends the session
// length in real seconds since the start. The fields are the event names.
class GameAnalyticsManager : public platform::ComponentOf<GameAnalyticsManager> {
public:
    static GameAnalyticsManager* instance;

    std::string session_start = "session_start";
    std::string level_start = "level_start";  // followed by the level number
    std::string level_win = "level_win";
    std::string level_fail = "level_fail";
    std::string enter_home = "home_entered";
    std::string install_day = "day_count";  // declared, never sent
    std::string session_length = "session_length";
    std::string gun_purchase = "gun_purchase";

    void onCreate() override;
    void onQuit() override;
    void onDestroy() override;

    void SendSessionStartData();
    void SendSessionLengthData();
    void SendHomeEnterData();
    void SendLevelStartData(int level);
    void SendLevelFailureData(int level, int coinCount, int killCount);
    void SendLevelWinData(int level, int coinCount);
    void SendGunPurchaseData(int gunID);

    static void resetStatics();
};
