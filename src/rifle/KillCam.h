#pragma once

#include "platform/Ref.h"
#include "platform/Routine.h"

class Gun;

// The kill-cam of a follow shot, as the rifle runs it: the routine started
// by the name "GunParts", the rifle's late-frame hand-back and the reset that
// every bullet's end calls through Gun::CamReset.
class KillCam {
public:
    KillCam() = delete;

    // Glides with the bullet, releases its flight and restores the display
    // rifle and hidden parts; every wait is in game seconds. A bullet gone
    // during a wait skips to the restore.
    static platform::Routine GunParts(platform::Ref<Gun> gun);
    // Detaches the follow camera when asked to, and gives the view back to the
    // player once follow::followChk is lowered or the bullet is gone.
    static void LateFrame(Gun& gun);
    // Normal time, the follow camera home (a child of the main camera behind
    // the left shoulder), the aim markers back.
    static void CamReset(Gun& gun);
};
