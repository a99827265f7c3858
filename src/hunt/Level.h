#pragma once

#include <string>
#include <vector>

#include "hunt/Objective.h"
#include "platform/core/ObjectRef.h"

// A scripted mission: its objectives in order. Only All is read.
struct Level {
    bool SwitchPlayer = false;
    platform::ObjectRef PositionRef;
    std::string Name;
    std::vector<Objective> All;
};
