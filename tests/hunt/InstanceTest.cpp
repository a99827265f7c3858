/*
 * Checks, for several singleton components, that the static instance yields the component once it
 * has been created and turns null after removal. Rows of the suite supply a function that adds the
 * component and one that reads its instance, so a single test body serves different types. A row
 * also picks the removal route: destroying the component alone or the object that owns it.
 */
#include <functional>
#include <string>

#include "ads/admanager.h"
#include "analytics/GameAnalyticsManager.h"
#include "hunt/ObjectiveHandler.h"
#include "hunt/ScoreSystem.h"
#include "platform/core/Engine.h"
#include "support/EngineTest.h"

namespace {

// A singleton's instance follows its component: set at creation, and empty
// once the component (or its object) is removed.
struct InstanceCase {
    const char* name;
    std::function<platform::Component*(platform::GameObject&)> add;
    std::function<platform::Component*()> instance;
    bool removeObject;
};

class InstanceTest : public EngineTest, public ::testing::WithParamInterface<InstanceCase> {};

TEST_P(InstanceTest, ReadsTheLiveComponentAndEmptyOnceItIsRemoved) {
    const InstanceCase& c = GetParam();
    platform::GameObject* owner = engine().createObject("Owner");
    platform::Component* component = c.add(*owner);
    frames(1);
    ASSERT_EQ(c.instance(), component);
    if (c.removeObject) {
        engine().destroy(owner);
    } else {
        engine().destroy(component);
    }
    EXPECT_EQ(c.instance(), component);  // removal takes effect at the end of the frame
    // This frame carries out the removal, so owner and component are stale from here on and must
    // not be dereferenced.
    frames(1);
    EXPECT_EQ(c.instance(), nullptr);
}

// Gives the rows a plain function per component type, which converts to the std::function in
// InstanceCase and returns the base pointer that the test compares.
template <class T>
platform::Component* addTo(platform::GameObject& o) {
    return o.addComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Singletons, InstanceTest,
    ::testing::Values(InstanceCase{"ScoreSystemComponent", addTo<ScoreSystem>,
                                   [] { return ScoreSystem::instance.get(); }, false},
                      InstanceCase{"ScoreSystemObject", addTo<ScoreSystem>,
                                   [] { return ScoreSystem::instance.get(); }, true},
                      InstanceCase{"ObjectiveHandlerObject", addTo<ObjectiveHandler>,
                                   [] { return ObjectiveHandler::instance.get(); }, true},
                      InstanceCase{"GameAnalyticsManagerObject", addTo<GameAnalyticsManager>,
                                   [] { return GameAnalyticsManager::instance.get(); }, true},
                      InstanceCase{"AdmanagerComponent", addTo<admanager>,
                                   [] { return admanager::instance.get(); }, false}),
    [](const auto& item) { return std::string(item.param.name); });

}  // namespace
