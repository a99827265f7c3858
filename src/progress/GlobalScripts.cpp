/*
 * Defines game-wide state as plain statics and registers their reset with StaticState during
 * static initialisation.
 */
#include "progress/GlobalScripts.h"

#include "platform/core/StaticState.h"

bool GlobalScripts::ShowMainMenuAdd = false;
int GlobalScripts::mainmenu_checkbt = 0;
GameState GlobalScripts::gameState = GameState::GameReady;
float GlobalScripts::damage_player = 0.0f;
bool GlobalScripts::HeadShot = false;
int GlobalScripts::DimndCount = 0;
int GlobalScripts::CurrLevelIndex = 0;
int GlobalScripts::LevelNo = -1;
bool GlobalScripts::currIndex = false;
bool GlobalScripts::timeOver = false;
bool GlobalScripts::GameStarted = false;

namespace {
const platform::StaticState::Registration registration(&GlobalScripts::resetStatics);
}  // namespace

// Repeats the initial values above, so a new static needs a line in both places or it keeps its
// value through a reset. LevelNo returns to -1, not 0.
void GlobalScripts::resetStatics() {
    ShowMainMenuAdd = false;
    mainmenu_checkbt = 0;
    gameState = GameState::GameReady;
    damage_player = 0.0f;
    HeadShot = false;
    DimndCount = 0;
    CurrLevelIndex = 0;
    LevelNo = -1;
    currIndex = false;
    timeOver = false;
    GameStarted = false;
}
