#pragma once

#include "platform/core/Component.h"

// The optional on-screen score display of the bullet simulation kit. A kill
// reports its points here when the scene holds one (the first one found).
class ScoreDisplay : public platform::Component {
public:
    virtual void AddScore(int points, float distance) = 0;
};
