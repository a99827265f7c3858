/*
 * Drives the notice from one stored flag: the accept handler writes it, and the frame hook reads
 * it again each frame and keeps the notice off once it is 1.
 */
#include "frontend/loadingscript.h"

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

using platform::Prefs;

namespace {
constexpr int kAccepted = 1;
}

void loadingscript::onStart() {
    platform::GameObject* notice = Privacy.get();
    // Looks at the notice's own switch, before the first frame hook can turn it off.
    if (notice && notice->activeSelf()) invoke("Exitbutton1", kExitDelay, [this] { Exitbutton1(); });
}

void loadingscript::onFrame() {
    if (Prefs::getInt(progress::keys::PrivacyPolicy) != kAccepted) return;
    if (platform::GameObject* notice = Privacy.get()) notice->setActive(false);
}

void loadingscript::WaitforLoad() {
    // Only a stored 0 becomes 1; other values stay as they are.
    if (Prefs::getInt(progress::keys::PrivacyPolicy) != 0) return;
    Prefs::setInt(progress::keys::PrivacyPolicy, kAccepted);
    if (platform::GameObject* notice = Privacy.get()) notice->setActive(false);
}

void loadingscript::Exitbutton1() {
    if (platform::GameObject* exit = Exitbutton.get()) exit->setActive(true);
}
