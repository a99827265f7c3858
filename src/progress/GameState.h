#pragma once

// Phase of the game as kept in GlobalScripts::gameState.
enum class GameState { GameReady = 0, GamePlaying = 1 };
