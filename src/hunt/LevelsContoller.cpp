/*
 * Sets up a level and runs its infrared power. The creation hook takes the level's animal count
 * and time from the tables; the start hook then lists the spawn points and fills them with copies
 * of the level's template. Animals, the organ lists and ownSkins_ are the shared state: spawning
 * fills the first two, Infrared redresses the animals and lights the organ markers, and
 * replaceAnimal keeps all of them in step when a copy takes an animal's place. The frame hook
 * counts the power down and ends it.
 */
#include "hunt/LevelsContoller.h"

#include <string>

#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Timer.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ColorTint.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::GameObject;
using platform::ObjectRef;

platform::Ref<LevelsContoller> LevelsContoller::instance;
bool LevelsContoller::Played_once = false;
bool LevelsContoller::isReached = false;

namespace {
const platform::StaticState::Registration registration(&LevelsContoller::resetStatics);

// The result follows child order, which makes its indexes usable as point numbers; a missing root
// gives an empty list.
std::vector<ObjectRef> childrenOf(const ObjectRef& root) {
    std::vector<ObjectRef> out;
    if (GameObject* o = root.get()) {
        const platform::Transform& t = o->transform();
        out.reserve(t.childCount());
        for (std::size_t i = 0; i < t.childCount(); ++i) out.emplace_back(&t.child(i).gameObject());
    }
    return out;
}

std::vector<ObjectRef> taggedObjects(const platform::Engine& engine, const char* tag) {
    std::vector<ObjectRef> out;
    for (GameObject* o : engine.findAllWithTag(tag)) out.emplace_back(o);
    return out;
}

// Does nothing when the camera or its tint component is absent.
void setTint(const platform::Engine& engine, bool on) {
    GameObject* camera = engine.find("FPSCamera");
    if (auto* tint = camera ? camera->getComponent<platform::render::ColorTint>() : nullptr)
        tint->setEnabled(on);
}

// The skinned model on the animal's first child.
platform::render::SkinnedMeshRenderer* skinOf(GameObject& animal) {
    // child(0) needs at least one child. Callers must also expect null when that child has no
    // skinned renderer.
    if (animal.transform().childCount() == 0) return nullptr;
    return animal.transform().child(0).gameObject().getComponent<platform::render::SkinnedMeshRenderer>();
}

void dress(GameObject& animal, const platform::render::MaterialPtr& material) {
    auto* renderer = skinOf(animal);
    if (renderer && material) renderer->setMaterial(material);
}

// The model on the animal's first child takes the material of the slot.
void dress(GameObject& animal, const std::vector<platform::render::MaterialPtr>& materials, int slot) {
    // A slot of -1 (a level without special materials) or one past the list leaves the animal as
    // it is.
    if (slot < 0 || static_cast<std::size_t>(slot) >= materials.size()) return;
    dress(animal, materials[static_cast<std::size_t>(slot)]);
}

// The object tagged `tag` in the tree of root.
GameObject* taggedIn(GameObject& root, const char* tag) {
    // Depth first, with the root itself tested before its children; the first match wins.
    if (root.compareTag(tag)) return &root;
    for (std::size_t i = 0; i < root.transform().childCount(); ++i) {
        if (GameObject* found = taggedIn(root.transform().child(i).gameObject(), tag)) return found;
    }
    return nullptr;
}

// The organ of `animal` in the list becomes the copy's, its marker lit when
// the animal's was.
void swapOrgan(std::vector<ObjectRef>& organs, const GameObject& animal, GameObject& copy, const char* tag) {
    for (ObjectRef& organ : organs) {
        // Matched by ancestry and not by index, because the lists come from a tag search whose
        // order need not follow Animals.
        if (!organ || !organ->transform().isChildOf(animal.transform())) continue;
        // Has to be read before the entry is overwritten below, since the old organ is then no
        // longer reachable through it.
        const bool lit =
            organ->transform().childCount() > 0 && organ->transform().child(0).gameObject().activeSelf();
        GameObject* replacement = taggedIn(copy, tag);
        // When the copy has no such organ the entry becomes empty but stays in the list, so the
        // other indexes do not shift.
        organ = ObjectRef(replacement);
        if (replacement && lit && replacement->transform().childCount() > 0)
            replacement->transform().child(0).gameObject().setActive(true);
    }
}

// Entry i of an organ list, when there is one and it still exists: its first child on.
void showMarker(const std::vector<ObjectRef>& organs, std::size_t i) {
    // An organ list can be shorter than Animals, whose indexes the caller uses.
    if (i >= organs.size()) return;
    GameObject* organ = organs[i].get();
    if (organ && organ->transform().childCount() > 0)
        organ->transform().child(0).gameObject().setActive(true);
}
}  // namespace

void LevelsContoller::resetStatics() {
    instance = nullptr;
    Played_once = false;
    isReached = false;
}

// Levels 13 and 14 reuse the animals of levels 0 and 1. Level 15 still reads child 15, so the
// holder needs children at places 13 and 14 all the same.
int LevelsContoller::templateIndex(int level) {
    if (level == 13) return 0;
    if (level == 14) return 1;
    return level;
}

void LevelsContoller::onCreate() {
    instance = this;
    const int level = GlobalScripts::CurrLevelIndex;
    // Without a table entry Total_TargetCount keeps the value the builder gave it.
    if (level >= 0 && level < kLastLevel && level < static_cast<int>(TargetCount.size())) {
        Total_TargetCount = TargetCount[static_cast<std::size_t>(level)];
    }
    // Overwrites the countdown's 300 s default, which its own creation set.
    if (Timer::timemanager && level >= 0 && level < static_cast<int>(TimeCount.size())) {
        Timer::timemanager->time = TimeCount[static_cast<std::size_t>(level)];
    }
}

void LevelsContoller::onDestroy() {
    // Cleared only when it still points here, so that a newer controller that has taken over is
    // not dropped.
    if (instance == this) instance = nullptr;
}

// The target points must be listed before spawning, which reads RandomPostions and isallocated.
// The player positions are used later, by ActiveMainPlayer.
void LevelsContoller::onStart() {
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    Target_Instantiater();
}

void LevelsContoller::AssignedTarget_RandomPostion(int /*ignored*/) {
    RandomPostions = childrenOf(Targets_Root);
    // Runs parallel to RandomPostions, with 0 for a free point and 1 for a taken one.
    isallocated.assign(RandomPostions.size(), 0);
}

void LevelsContoller::AssignedPlayer_RandomPostion(int /*ignored*/) {
    PlayerPostions = childrenOf(Player_Root);
}

// Makes one spawn attempt per wanted animal, then compares the number that succeeded with the kill
// target.
void LevelsContoller::Target_Instantiater() {
    spawned_ = 0;
    // Also keeps a negative count from turning into a huge size in the cast below.
    if (Total_TargetCount <= 0) return;
    Animals.assign(static_cast<std::size_t>(Total_TargetCount), ObjectRef());
    for (int n = 0; n < Total_TargetCount; ++n) EnemyGenerator(n);
    if (spawned_ < Total_TargetCount) {
        if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance.get()) {
            const auto level = static_cast<std::size_t>(GlobalScripts::CurrLevelIndex);
            // The target is only ever lowered, so the level can still be finished: with 12 wanted
            // but 10 spawned, a target of 12 becomes 10, while a target of 8 stays.
            if (level < ui->kills.size() && ui->kills[level] > spawned_) ui->kills[level] = spawned_;
        }
    }
}

// Searches upwards from r, then downwards from r - 1, and returns -1 when all points are taken.
// With four points, r = 2 and points 2 and 3 taken, the result is 1.
int LevelsContoller::freePointFor(int r) const {
    const int count = static_cast<int>(isallocated.size());
    for (int i = r; i < count; ++i) {
        if (isallocated[static_cast<std::size_t>(i)] == 0) return i;
    }
    for (int i = r - 1; i >= 0; --i) {
        if (isallocated[static_cast<std::size_t>(i)] == 0) return i;
    }
    return -1;
}

void LevelsContoller::EnemyGenerator(int animalCount) {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level > kLastLevel) return;
    const int points = static_cast<int>(isallocated.size());
    // Fewer than four points would let a draw of levels 0 to 4 miss the table.
    const int bound = level >= 0 && level <= 4 && points >= kFirstLevelsPoints ? kFirstLevelsPoints : points;
    const int r = platform::Random::range(0, bound);
    // The draw only fixes where the search starts. On levels 0 to 4 an animal can still land past
    // the first points: a draw of 3 with point 3 taken moves on to 4 if that exists and is free.
    const int chosen = freePointFor(r);
    if (chosen < 0) {
        platform::Log::error("No free spawn point for animal " + std::to_string(animalCount) +
                             "; it is not spawned");
        return;
    }
    GameObject* holder = TargetsObject.get();
    const int k = templateIndex(level);
    if (!holder || k < 0 || static_cast<std::size_t>(k) >= holder->transform().childCount()) {
        platform::Log::error("No animal template for level " + std::to_string(level));
        return;
    }
    GameObject* point = RandomPostions[static_cast<std::size_t>(chosen)].get();
    if (!point) return;
    // Marked only after the template and the point have been found, so a failed attempt uses up no
    // point.
    isallocated[static_cast<std::size_t>(chosen)] = 1;
    const glm::vec3 position = point->transform().position();
    const glm::quat rotation = point->transform().rotation();
    GameObject& animalTemplate = holder->transform().child(static_cast<std::size_t>(k)).gameObject();
    GameObject* animal = engine().instantiate(animalTemplate, nullptr, &position, &rotation);
    // An animal sits at its attempt number, so a failed attempt leaves an empty reference there
    // and users of Animals must check for it.
    if (animalCount >= 0 && static_cast<std::size_t>(animalCount) < Animals.size()) {
        Animals[static_cast<std::size_t>(animalCount)] = ObjectRef(animal);
    }
    ++spawned_;
    collectOrgans();
}

// Rebuilds the lists from the whole scene after each spawn instead of appending, so no organ is
// listed twice.
void LevelsContoller::collectOrgans() {
    AnimalLungs = taggedObjects(engine(), "Lungs");
    AnimalBrain = taggedObjects(engine(), "Brain");
    AnimalHeart = taggedObjects(engine(), "Heart");
}

// Gives the index into DummyMaterials and StandredMaterial: level 13 maps to 3 and level 20 to 10.
// For other levels, 11 among them, -1 means that the animals keep their own material.
int LevelsContoller::materialSlot(int level) {
    if (level == 10) return 0;
    if (level == 12) return 1;
    if (level >= 13 && level <= 20) return level - 10;  // slot 2 is left unused
    return -1;
}

// The button may be null; the power then runs without one to lock.
void LevelsContoller::Infra_Active(platform::ui::Button* btn) {
    infra_btn = btn;
    if (btn) {
        // Locked while the power runs (isInfrared is still false here).
        btn->setInteractable(isInfrared);
        if (auto* animation = btn->gameObject().getComponent<platform::anim::AnimatorController>())
            animation->setEnabled(false);
    }
    platform::Prefs::setInt(progress::keys::Pressed, 1);
    isInfrared = true;
    Infrared();
    // Only the gauge is filled here; infraTime is refilled in onFrame when a run ends.
    if (platform::ui::Image* gauge = infraimg.get()) gauge->setFillAmount(1.0f);
}

// Shows the tint at once and starts the full infrared view one second later.
void LevelsContoller::Fliter() {
    setTint(engine(), true);
    invoke("Fliteroff", 1.0f, [this] { Fliteroff(); });
}

// Switches the infrared view on, like Infra_Active, but touches neither the button nor the gauge.
void LevelsContoller::Fliteroff() {
    isInfrared = true;
    Infrared();
}

// Brings the scene in line with isInfrared, so callers set the flag first. It can be called again
// while the view is already on.
void LevelsContoller::Infrared() {
    const int slot = materialSlot(GlobalScripts::CurrLevelIndex);
    // Resizing keeps the materials already remembered and adds empty entries for new animals.
    ownSkins_.resize(Animals.size());
    if (isInfrared) {
        for (std::size_t i = 0; i < Animals.size(); ++i) {
            setTint(engine(), true);
            platform::render::RenderSettings::setFog(false);
            if (GameObject* animal = Animals[i].get(); animal && slot >= 0) {
                const auto* skin = skinOf(*animal);
                // Tells whether the animal already wears the infrared material. Without this test
                // a second call would remember that material as the animal's own, and the end of
                // the power would not bring the real one back.
                const bool dressed = static_cast<std::size_t>(slot) < DummyMaterials.size() && skin &&
                                     skin->material() == DummyMaterials[static_cast<std::size_t>(slot)];
                if (skin && !dressed) ownSkins_[i] = skin->material();
                dress(*animal, DummyMaterials, slot);
            }
            // The markers light up on every level, even where the slot is -1 and the skins stay
            // unchanged.
            showMarker(AnimalBrain, i);
            showMarker(AnimalHeart, i);
            showMarker(AnimalLungs, i);
        }
        return;
    }
    setTint(engine(), false);
    // Without a slot no animal was redressed, so there is nothing to put back.
    if (slot < 0) return;
    for (std::size_t i = 0; i < Animals.size(); ++i) {
        GameObject* animal = Animals[i].get();
        if (!animal) continue;
        if (ownSkins_[i]) {
            dress(*animal, ownSkins_[i]);
        } else {
            // Used when no own material was remembered for this animal.
            dress(*animal, StandredMaterial, slot);
        }
    }
}

// Puts copy in the place of animal in the organ lists, Animals and ownSkins_, so a running
// infrared view goes on with the copy. Animals keeps its length and order.
void LevelsContoller::replaceAnimal(const GameObject& animal, GameObject& copy) {
    swapOrgan(AnimalBrain, animal, copy, "Brain");
    swapOrgan(AnimalHeart, animal, copy, "Heart");
    swapOrgan(AnimalLungs, animal, copy, "Lungs");
    const int slot = materialSlot(GlobalScripts::CurrLevelIndex);
    ownSkins_.resize(Animals.size());
    for (std::size_t i = 0; i < Animals.size(); ++i) {
        if (Animals[i].get() != &animal) continue;
        Animals[i] = ObjectRef(&copy);
        const auto* skin = skinOf(copy);
        // Remembered before the infrared material goes on in the next step, so the end of the
        // power restores the copy's own look.
        ownSkins_[i] = skin ? skin->material() : nullptr;
        if (isInfrared && slot >= 0) dress(copy, DummyMaterials, slot);
    }
}

void LevelsContoller::onFrame() {
    if (isInfrared) {
        const float step = platform::Time::deltaTime();
        infraTime -= step;
        // The gauge loses the same share of its length as the time does, so a full gauge reaches 0
        // after kInfraSeconds.
        if (platform::ui::Image* gauge = infraimg.get())
            gauge->setFillAmount(gauge->fillAmount() - step / kInfraSeconds);
    }
    if (infraTime <= 0.0f && isInfrared) {
        infraTime = kInfraSeconds;
        // The flag must drop before Infrared is called, which then takes its restoring branch; the
        // time is already refilled for the next run.
        isInfrared = false;
        Infrared();
        if (platform::ui::Button* button = infra_btn.get()) button->setInteractable(true);
    }
}

// Relies on the list that onStart fills. With no position for PlayerPosNo the player is activated
// where it stands.
void LevelsContoller::ActiveMainPlayer(GameObject* player) {
    if (!player) return;
    MainPlayer = ObjectRef(player);
    if (PlayerPosNo >= 0 && static_cast<std::size_t>(PlayerPosNo) < PlayerPostions.size()) {
        if (GameObject* place = PlayerPostions[static_cast<std::size_t>(PlayerPosNo)].get()) {
            player->transform().setPositionAndRotation(place->transform().position(),
                                                       place->transform().rotation());
        }
    }
    // Comes after the move, so the player is already in its place when it becomes active.
    player->setActive(true);
}
