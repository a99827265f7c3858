/*
 * The start hook only launches a routine, so the wait passes without holding up frames.
 */
#include "frontend/InitialSceneLoader.h"

#include "platform/core/SceneManager.h"

void InitialSceneLoader::onStart() { startRoutine(GoToScene(), "GoToScene"); }

platform::Routine InitialSceneLoader::GoToScene() {
    co_await platform::wait(kWaitSeconds);
    platform::SceneManager::current().loadScene(kMenuScene);
}
