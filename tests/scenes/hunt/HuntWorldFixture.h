#pragma once

#include <memory>

#include "scenes/hunt/HuntWorld.h"
#include "support/EngineTest.h"

// A fresh engine per test with the hunt world built into it. The prepared
// data is pure and immutable, so it is made once and shared by the tests.
class HuntWorldTest : public EngineTest {
protected:
    // The aim and bullet rays' layers: every one but 2, 4, 26, 27 and 29.
    static constexpr int kGameMask = -738197525;

    static const scenes::HuntWorldData& data();

    void SetUp() override;

    scenes::HuntWorldHandles world;
};
