/*
 * Checks what happens to objects, components and the handles to them when templates are copied,
 * parts are removed and messages are sent. A template tree is built first, then instantiate()
 * makes a live copy whose handles are compared with those of the source. The recorders write to
 * the fixture's journal, which shows when hooks ran relative to the copy. Later tests cover empty
 * component slots, handles to destroyed objects and the reach of messages.
 */
#include <string>
#include <vector>

#include "Recorder.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ObjectRef;
using platform::Ref;

namespace {

// Holds one handle of each kind that a copy has to treat: to an object in the copied tree, to one
// outside it, to a component, and a list that mixes inside and outside.
struct Linker : platform::ComponentOf<Linker> {
    ObjectRef inside;
    ObjectRef outside;
    Ref<Recorder> insideComponent;
    std::vector<ObjectRef> list;
    // Taken inside onCreate(), since a check after instantiate() could not tell whether the
    // handles were already live when the hook ran.
    bool createdWithLinks = false;
    void onCreate() override { createdWithLinks = inside.alive() && insideComponent.alive(); }
};

class TemplateCopyTest : public EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(TemplateCopyTest, CopiesRemapInsideReferencesAndKeepOutsideOnes) {
    GameObject* world = engine().createObject("World");
    GameObject* tmpl = engine().createTemplate("Deer");
    GameObject* head = engine().createObject("Head", tmpl);
    auto* headRec = head->addComponent<Recorder>(&journal, "head");
    auto* link = tmpl->addComponent<Linker>();
    link->inside = head;
    link->outside = world;
    link->insideComponent = headRec;
    link->list = {head, world};
    EXPECT_TRUE(journal.empty()) << "templates never run hooks";
    EXPECT_FALSE(head->activeInHierarchy());
    EXPECT_EQ(engine().find("Head"), nullptr);

    GameObject* copy = engine().instantiate(*tmpl, nullptr, nullptr, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"head:create", "head:enable"}))
        << "hooks run before the copy returns";
    auto* copied = copy->getComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    // The child is looked up through the copy's own transform, because its name is shared with the
    // template's head and would not tell the two apart. The null test keeps a failed lookup from
    // being dereferenced before the ASSERT reports it.
    GameObject* copiedHead =
        copy->transform().find("Head") ? &copy->transform().find("Head")->gameObject() : nullptr;
    ASSERT_NE(copiedHead, nullptr);
    EXPECT_NE(copiedHead, head);
    EXPECT_EQ(copied->inside.get(), copiedHead);
    EXPECT_EQ(copied->insideComponent.get(), copiedHead->getComponent<Recorder>());
    EXPECT_EQ(copied->outside.get(), world);
    // Handles inside a vector follow the same rule as plain fields: the entry for head moves to
    // the copy, the entry for world stays.
    EXPECT_EQ(copied->list[0].get(), copiedHead);
    EXPECT_EQ(copied->list[1].get(), world);
    EXPECT_TRUE(copied->createdWithLinks) << "creation hooks see remapped references";
    EXPECT_EQ(link->inside.get(), head) << "the template is untouched";

    ObjectRef plainCopy = link->inside;  // outside a copy, handles copy as they are
    EXPECT_EQ(plainCopy.get(), head);
}

TEST_F(TemplateCopyTest, CopyIsPlacedInWorldSpaceAndKeepsNamesTagsLayers) {
    GameObject* tmpl = engine().createTemplate("Bullet");
    tmpl->setTag("bullet");
    tmpl->setLayer(4);
    GameObject* behind = engine().createObject("Behind", tmpl);
    behind->transform().setLocalPosition({0, 0, -1});
    GameObject* parent = engine().createObject("Holder");
    parent->transform().setPosition({10, 0, 0});

    // The parent sits at (10, 0, 0) to expose a mix-up of spaces: if the position were taken as
    // local, the copy would land at (11, 2, 3).
    const glm::vec3 at(1, 2, 3);
    const glm::quat turned = platform::Transform::euler({0, 90, 0});
    GameObject* copy = GameObject::instantiate(*tmpl, at, turned, parent);
    EXPECT_EQ(copy->name(), "Bullet");
    EXPECT_EQ(copy->tag(), "bullet");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NEAR(glm::distance(copy->transform().position(), at), 0.0f, 1e-5f);
    // The child's offset (0, 0, -1) turned by a yaw of 90 degrees becomes (-1, 0, 0), and added to
    // (1, 2, 3) gives (0, 2, 3).
    const glm::vec3 behindAt = copy->transform().find("Behind")->position();
    EXPECT_NEAR(glm::distance(behindAt, glm::vec3(0, 2, 3)), 0.0f, 1e-5f)
        << "behind = -forward, turned to -X";
}

TEST_F(TemplateCopyTest, InactiveCopyDefersHooksUntilActivated) {
    GameObject* tmpl = engine().createTemplate("Panel");
    tmpl->addComponent<Recorder>(&journal, "p");
    // The template's own active flag carries over to the copy, so even the create hook waits until
    // setActive(true).
    tmpl->setActive(false);
    GameObject* copy = engine().instantiate(*tmpl);
    EXPECT_TRUE(journal.empty());
    copy->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable"}));
}

TEST_F(TemplateCopyTest, RemovedComponentLeavesAnEmptySlotThatCopiesKeep) {
    GameObject* o = engine().createObject("O");
    auto* first = o->addComponent<Recorder>(&journal, "first");
    auto* second = o->addComponent<Recorder>(&journal, "second");
    Ref<Recorder> secondRef(second);
    engine().destroy(first);
    // A frame runs before the checks, so they do not depend on whether destroy() acts at once or
    // later in the frame.
    frames(1);
    EXPECT_EQ(o->getComponents<Recorder>().size(), 1u);
    EXPECT_EQ(secondRef.get(), second) << "other slots keep their index";
    GameObject* copy = engine().instantiate(*o);
    // The copy keeps the hole at index 0 and has the second recorder at index 1, so code that
    // walks componentSlots() must expect null entries.
    EXPECT_EQ(copy->componentSlots().size(), 2u);
    EXPECT_EQ(copy->componentSlots()[0], nullptr);
}

TEST_F(TemplateCopyTest, StaleHandleNeverResolvesToAReusedSlot) {
    GameObject* a = engine().createObject("A");
    ObjectRef ref(a);
    engine().destroy(a);
    frames(1);
    GameObject* b = engine().createObject("B");  // likely reuses A's slot
    // The handle must stay empty even if B now occupies the place A had; comparing the place alone
    // would wrongly resolve to B.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ObjectRef(b));
}

TEST_F(TemplateCopyTest, MessagesReachEnabledComponentsUpTheChain) {
    // Records each message as "name" or "name=value". The any_cast throws std::bad_any_cast for
    // other types, so arguments sent to it must be floats, hence 2.5f; std::to_string prints six
    // decimals, giving "2.500000".
    struct Listener : platform::ComponentOf<Listener> {
        std::vector<std::string> got;
        void onMessage(std::string_view name, const std::any& arg) override {
            got.push_back(std::string(name) +
                          (arg.has_value() ? "=" + std::to_string(std::any_cast<float>(arg)) : ""));
        }
    };
    GameObject* root = engine().createObject("Root");
    GameObject* leaf = engine().createObject("Leaf", root);
    auto* top = root->addComponent<Listener>();
    auto* bottom = leaf->addComponent<Listener>();
    leaf->sendMessageUpwards("ApplyDamage", 2.5f);
    root->sendMessage("DoHit");
    // The last message reaches nobody: bottom is disabled, and sendMessage() does not climb to
    // top. DoHit likewise stays on the root and does not go down to the leaf.
    bottom->setEnabled(false);
    leaf->sendMessage("Ignored");
    EXPECT_EQ(bottom->got, std::vector<std::string>{"ApplyDamage=2.500000"});
    EXPECT_EQ(top->got, (std::vector<std::string>{"ApplyDamage=2.500000", "DoHit"}));
}

}  // namespace
