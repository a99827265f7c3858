#pragma once

#include "progress/GameState.h"

// Process-wide values that scenes hand to one another. Never instantiated;
// the fields are read and assigned directly, live until the process ends and
// survive every scene load. None of them is saved: after a restart the level
// index comes from the "CurrentMission" key. Initial values are in the source,
// beside the reset the test fixture runs.
class GlobalScripts {
public:
    GlobalScripts() = delete;

    static bool ShowMainMenuAdd;
    static int mainmenu_checkbt;
    static GameState gameState;
    static float damage_player;
    static bool HeadShot;
    static int DimndCount;
    // Level being selected or played, from 0; valid levels are 0 to 40.
    static int CurrLevelIndex;
    static int LevelNo;
    static bool currIndex;
    // The level's countdown is stopped for good (time ran out or the kill
    // target was reached).
    static bool timeOver;
    // The briefing was dismissed and the level runs; the countdown advances
    // only while this is true and timeOver is false.
    static bool GameStarted;

    // Restores every field to its initial value; for the test fixture only,
    // the game itself never resets them.
    static void resetStatics();
};
