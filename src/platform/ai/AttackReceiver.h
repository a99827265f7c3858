#pragma once

namespace platform::ai {

// What a kit animal's attack hurts on a target carrying the kit's player tag.
// The game puts its player's health behind it (a component on the player's
// object that also derives from this); the kit finds it with getComponent.
class AttackReceiver {
public:
    virtual void receiveAttack(float damage) = 0;

protected:
    AttackReceiver() = default;
    AttackReceiver(const AttackReceiver&) = default;
    AttackReceiver& operator=(const AttackReceiver&) = default;
    ~AttackReceiver() = default;
};

}  // namespace platform::ai
