/*
 * Builds the hunt world from data prepared once, then syncs transforms so that physics queries see
 * the new colliders.
 */
#include "HuntWorldFixture.h"

#include "platform/physics/Physics.h"

const scenes::HuntWorldData& HuntWorldTest::data() {
    static const std::shared_ptr<const scenes::HuntWorldData> prepared = scenes::HuntWorld::prepare();
    return *prepared;
}

void HuntWorldTest::SetUp() {
    EngineTest::SetUp();
    world = scenes::HuntWorld::build(engine(), data());
    platform::physics::Physics::syncTransforms();
}
