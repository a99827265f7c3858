/*
 * Pins down when the engine calls component hooks and in what order. Recorder components append
 * "label:hook" to a shared journal; a test changes the scene or runs frames, then takes the
 * journal and compares it with the exact list expected. Within a frame the order is start,
 * physics, frame, late, and one kind of hook finishes for all components before the next begins.
 * Later tests cover removal, quitting, lookups and systems added during a frame.
 */
#include <string>
#include <vector>

#include "Recorder.h"
#include "support/EngineTest.h"

using platform::Engine;
using platform::GameObject;

namespace {

class HookOrderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Time::setFixedDeltaTime(1.0f / 60.0f);  // exactly one physics step per frame
    }
    std::vector<std::string> journal;
    // Empties the journal as it returns it, so a check sees just the entries since the last
    // take().
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

// Loading runs all creation hooks before the first enable hook, so a component may rely on the
// others having been created by the time it is enabled. Start waits for the next frame. C is
// inactive and leaves nothing in the journal.
TEST_F(HookOrderTest, LoadedSceneRunsAllCreationHooksThenEnableThenStartNextFrame) {
    engine().scenes().registerScene({"Fixture", 3, [this](Engine& e, const std::shared_ptr<void>&) {
                                         GameObject* a = e.createObject("A");
                                         a->addComponent<Recorder>(&journal, "a");
                                         GameObject* b = e.createObject("B", a);
                                         b->addComponent<Recorder>(&journal, "b");
                                         // Inactive object: hooks wait for its activation.
                                         GameObject* c = e.createObject("C");
                                         c->setActive(false);
                                         c->addComponent<Recorder>(&journal, "c");
                                     }});
    ASSERT_TRUE(engine().scenes().loadSceneNow("Fixture"));
    EXPECT_EQ(take(), (Journal{"a:create", "b:create", "a:enable", "b:enable"}));
    EXPECT_EQ(engine().scenes().activeSceneBuildIndex(), 3);
    frames(1);
    EXPECT_EQ(take(), (Journal{"a:start", "b:start", "a:physics", "b:physics", "a:frame", "b:frame", "a:late",
                               "b:late"}));
}

// Enable and disable follow the effective state, which needs the object and its parents to be
// active. The child gets one disable when its parent goes, nothing while either of the two is off,
// and one enable when both are on again.
TEST_F(HookOrderTest, ActivationChangesRunEnableAndDisable) {
    GameObject* parent = engine().createObject("Parent");
    GameObject* child = engine().createObject("Child", parent);
    auto* rec = child->addComponent<Recorder>(&journal, "c");
    EXPECT_EQ(take(), (Journal{"c:create", "c:enable"}));

    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(take(), (Journal{"c:disable"}));
    child->setActive(false);  // no change in the scene: nothing runs
    parent->setActive(true);
    EXPECT_TRUE(take().empty());
    child->setActive(true);
    EXPECT_EQ(take(), (Journal{"c:enable"}));

    rec->setEnabled(false);
    // Repeating the same state runs no second hook; the journal below holds one disable.
    rec->setEnabled(false);
    EXPECT_EQ(take(), (Journal{"c:disable"}));
    frames(1);
    EXPECT_TRUE(take().empty()) << "a disabled component neither starts nor gets frame hooks";
    rec->setEnabled(true);
    frames(1);
    // Start comes this late because no frame ran while the component was enabled before.
    EXPECT_EQ(take(), (Journal{"c:enable", "c:start", "c:physics", "c:frame", "c:late"}));
}

// Creation depends on the object becoming active, not on the component being enabled; the enable
// hook is what a disabled component misses.
TEST_F(HookOrderTest, DisabledComponentStillGetsCreationHook) {
    GameObject* o = engine().createObject("O");
    o->setActive(false);
    auto* rec = o->addComponent<Recorder>(&journal, "r");
    rec->setEnabled(false);
    EXPECT_TRUE(take().empty());
    o->setActive(true);
    EXPECT_EQ(take(), (Journal{"r:create"}));
}

// Creation and enable run at once, inside the frame that adds the component. The other hooks wait
// for the next frame, even the late one, whose turn had not yet come.
TEST_F(HookOrderTest, ComponentAddedDuringFrameStartsNextFrame) {
    struct Spawner : platform::ComponentOf<Spawner> {
        Journal* j = nullptr;
        bool done = false;
        void onFrame() override {
            // Without this guard, another Recorder would be added in the second frame and its
            // entries would spoil the journal.
            if (done) return;
            done = true;
            gameObject().addComponent<Recorder>(j, "late-comer");
        }
    };
    GameObject* o = engine().createObject("O");
    o->addComponent<Spawner>()->j = &journal;
    frames(1);
    EXPECT_EQ(take(), (Journal{"late-comer:create", "late-comer:enable"}));
    frames(1);
    EXPECT_EQ(take(),
              (Journal{"late-comer:start", "late-comer:physics", "late-comer:frame", "late-comer:late"}));
}

// Components whose classes have some hooks only: each hook kind keeps
// creation order over every frame, after removals and for newcomers.
TEST_F(HookOrderTest, EachHookKindRunsInCreationOrderOverComponentsThatHaveIt) {
    struct FrameOnly : platform::ComponentOf<FrameOnly> {
        Journal* j = nullptr;
        std::string label;
        void onFrame() override { j->push_back(label + ":frame"); }
    };
    struct LateOnly : platform::ComponentOf<LateOnly> {
        Journal* j = nullptr;
        std::string label;
        void onLateFrame() override { j->push_back(label + ":late"); }
    };
    struct Silent : platform::ComponentOf<Silent> {};
    const auto frameOnly = [&](GameObject* o, const char* label) {
        auto* c = o->addComponent<FrameOnly>();
        c->j = &journal;
        c->label = label;
    };
    GameObject* o = engine().createObject("O");
    frameOnly(o, "a");
    // Components with no hooks stand between those that have some, so that gaps in the creation
    // order are covered.
    for (int i = 0; i < 50; ++i) o->addComponent<Silent>();
    auto* b = o->addComponent<LateOnly>();
    b->j = &journal;
    b->label = "b";
    GameObject* both = engine().createObject("Both");
    both->addComponent<Recorder>(&journal, "c");
    // Added to the first object after "c" exists on the second. That "d" runs after "c" shows the
    // order follows the creation of components, not of their objects.
    frameOnly(o, "d");
    // Drops the create and enable entries of "c", leaving the frames below to be compared alone.
    take();
    for (int f = 0; f < 3; ++f) {
        frames(1);
        const Journal expected =
            f == 0 ? Journal{"c:start", "c:physics", "a:frame", "c:frame", "d:frame", "b:late", "c:late"}
                   : Journal{"c:physics", "a:frame", "c:frame", "d:frame", "b:late", "c:late"};
        EXPECT_EQ(take(), expected) << "frame " << f;
    }
    // Takes effect at the end of the next frame, in which "c" still gets its hooks; that frame's
    // entries are dropped too.
    engine().destroy(both);
    frames(1);
    take();
    frameOnly(engine().createObject("E"), "e");
    frames(2);
    EXPECT_EQ(take(), (Journal{"a:frame", "d:frame", "e:frame", "b:late", "a:frame", "d:frame", "e:frame",
                               "b:late"}));
}

TEST_F(HookOrderTest, RemovalTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
    GameObject* parent = engine().createObject("Parent");
    GameObject* child = engine().createObject("Child", parent);
    auto* rec = child->addComponent<Recorder>(&journal, "c");
    // Raw pointers to the removed objects would dangle after the frame; these handles read as
    // empty instead.
    platform::ObjectRef parentRef(parent), childRef(child);
    platform::Ref<Recorder> recRef(rec);
    frames(1);
    take();

    struct Remover : platform::ComponentOf<Remover> {
        platform::ObjectRef victim;
        void onFrame() override { engine().destroy(victim.get()); }
    };
    engine().createObject("Remover")->addComponent<Remover>()->victim = parentRef;
    frames(1);
    // The parent is destroyed in the frame hook, yet its child still gets the late hook. Disable
    // and destroy follow at the end of the frame.
    EXPECT_EQ(take(), (Journal{"c:physics", "c:frame", "c:late", "c:disable", "c:destroy"}))
        << "the frame finishes before the removal";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recRef);
    EXPECT_EQ(engine().find("Child"), nullptr);
}

TEST_F(HookOrderTest, DelayedRemovalCountsGameSeconds) {
    GameObject* o = engine().createObject("O");
    platform::ObjectRef ref(o);
    engine().destroy(o, 0.5f);
    // Half a second is 30 frames. Checking after 29 and again after 31 leaves a frame on either
    // side for rounding.
    frames(29);
    EXPECT_TRUE(ref);
    frames(2);
    EXPECT_FALSE(ref);

    GameObject* frozen = engine().createObject("Frozen");
    platform::ObjectRef frozenRef(frozen);
    engine().destroy(frozen, 0.1f);
    platform::Time::setTimeScale(0.0f);
    // At normal speed the 0.1 s delay would be over after about six of these 100 frames.
    frames(100);
    EXPECT_TRUE(frozenRef) << "time scale 0 holds delayed removals";
}

TEST_F(HookOrderTest, QuitRunsQuitHooksAndEndsTheLoop) {
    engine().createObject("O")->addComponent<Recorder>(&journal, "q");
    frames(1);
    take();
    engine().quit();
    // A quit asked for beforehand still lets one frame run, so run() returns 1 and not 10. The
    // quit hook comes last in the journal, after the hooks of that frame.
    EXPECT_EQ(engine().run(10), 1u);
    EXPECT_TRUE(engine().finished());
    const Journal j = take();
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.back(), "q:quit");
}

TEST_F(HookOrderTest, LookupsSkipInactiveAndTemplateObjects) {
    GameObject* hidden = engine().createObject("Target");
    hidden->setTag("Enemy");
    hidden->setActive(false);
    GameObject* shown = engine().createObject("Target");
    shown->setTag("Enemy");
    GameObject* tmpl = engine().createTemplate("Target");
    tmpl->setTag("Enemy");
    // Active in itself, but hidden from lookups by its inactive parent.
    GameObject* underInactive = engine().createObject("Deep", hidden);
    underInactive->setTag("Enemy");

    EXPECT_EQ(engine().find("Target"), shown);
    EXPECT_EQ(engine().findWithTag("Enemy"), shown);
    EXPECT_EQ(engine().findAllWithTag("Enemy"), std::vector<GameObject*>{shown});
    EXPECT_EQ(engine().find("Deep"), nullptr);
    hidden->setActive(true);
    EXPECT_EQ(engine().find("Target"), hidden) << "first in creation order";
    // Results come in creation order. The template is still left out, though it was created before
    // "Deep".
    EXPECT_EQ(engine().findAllWithTag("Enemy"), (std::vector<GameObject*>{hidden, shown, underInactive}));
}

// Systems that each add the next one at the start of the frame, as a window
// adds its input system on its first frame: enough of them to move the list.
std::vector<int> gChainSeen;
// Notes its number at the start of the frame and makes sure the next system in the chain exists.
template <int N>
class ChainSystem : public platform::EngineSystem {
public:
    void beginFrame(Engine& engine) override {
        gChainSeen.push_back(N);
        // The constant condition ends the chain at 12; with a plain if, the compiler would
        // instantiate ever higher numbers. From the second frame on, systemOrAdd finds the system
        // already there and adds nothing.
        if constexpr (N < 12) engine.systemOrAdd<ChainSystem<N + 1>>();
    }
};

// Only system 0 is added by hand. The other twelve appear while the engine is walking its systems,
// and that same walk must reach them, in order and without repeats.
TEST_F(HookOrderTest, ASystemAddedByAnotherSystemsHookJoinsTheSameWalk) {
    gChainSeen.clear();
    engine().addSystem<ChainSystem<0>>();
    engine().runFrame();
    EXPECT_EQ(gChainSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    gChainSeen.clear();
    engine().runFrame();
    EXPECT_EQ(gChainSeen.size(), 13u) << "each once a frame";
}

}  // namespace
