/*
 * Start and accept do the same two things: hide the panel and start a timed routine that loads the
 * menu. Accepting does not cancel the routine already waiting.
 */
#include "frontend/splashscreencontrol.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/shell/Shell.h"

void splashscreencontrol::onStart() {
    if (platform::GameObject* panel = privacypolicy.get()) panel->setActive(false);
    startRoutine(loadnextlevel(), "loadnextlevel");
}

platform::Routine splashscreencontrol::loadnextlevel() {
    // The routine is suspended here, so onStart and acceptpolicy return without waiting.
    co_await platform::wait(kSplashSeconds);
    platform::SceneManager::current().loadScene(kMenuScene);
}

void splashscreencontrol::acceptpolicy() {
    if (platform::GameObject* panel = privacypolicy.get()) panel->setActive(false);
    startRoutine(loadnextlevel(), "loadnextlevel");
}

void splashscreencontrol::openpolicy() { platform::Shell::openUrl(privacyurl); }
