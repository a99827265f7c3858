#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Gun;

// The kill-cam of a follow shot, as the rifle runs it: the routine started
// by the name "GunParts", the rifle's late-frame hand-back and the reset that
// every bullet's end calls through Gun::CamReset.
class KillCam {
public:
    KillCam() = delete;

    // After 0.0455 s: the follow camera rides the bullet (0.0001 s), the
    // bullet flies at scale 0.004 (0.002 s), its children 0 and 1 animate
    // (0.008 s each), then they hide, the chase (SmoothFollow) begins at scale
    // 0.1 (0.004 s), and the display rifle and hidden parts are restored.
    // Every wait is in game seconds. A bullet gone when a step is due skips
    // straight to the restore.
    static platform::Routine GunParts(platform::Ref<Gun> gun);
    // Detaches the follow camera when asked to, and gives the view back to the
    // player once follow::followChk is lowered or the bullet is gone. While
    // the kill-cam goes on with tempChk set, the follow camera glides toward
    // the bullet's "point2" (a new 0.1 s move every frame).
    //
    // At the hand-back the sequence goes to its end at once: GunParts stops,
    // the display rifle hides, the hidden parts and muzzle glow are restored,
    // and a bullet still in the air (the kill-cam was cancelled: the line
    // ahead cleared) is released if it was not yet and flies on as a normal
    // shot after CamReset (normal time, follow camera home, aim markers).
    static void LateFrame(Gun& gun);
    // A follow shot's kill-cam has the view: follow::followChk is up, its
    // bullet exists and the main camera is off.
    static bool Showing(const Gun& gun);
    // The player's skip: the bullet flies the rest of its way at once
    // (BulletFlight::finishFlight: what it hits is hit and counts) and the
    // kill-cam ends, so this frame's late-frame hook hands the view back.
    // Nothing while the level flow holds time (the pause panel is up).
    static void Skip(Gun& gun);
    // Normal time (TimeManager::restoreNormal), the follow camera home (a
    // child of the main camera behind the left shoulder) with its chase off,
    // the aim markers back.
    static void CamReset(Gun& gun);
};
