/*
 * Steps a mission through its objectives: InitObjeiveMech sets up objective 0, and a successful
 * Progressed raises Progress, runs the mission's special cases and starts a fade if another
 * objective follows. onFrame drives the fade, and once the image is opaque OutOfViewProcess
 * retires the old objective and sets up the new one. Progress, Enemies and the fade flags carry
 * the state between these calls. onStart clears Started, without which onFrame ignores the fade,
 * so InitObjeiveMech must run after onStart.
 */
#include "hunt/ObjectiveHandler.h"

#include <string>

#include "hunt/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::GameObject;
using platform::ObjectRef;

platform::Ref<ObjectiveHandler> ObjectiveHandler::instance;

namespace {
const platform::StaticState::Registration registration(&ObjectiveHandler::resetStatics);

void setActive(const ObjectRef& ref, bool active) {
    if (GameObject* o = ref.get()) o->setActive(active);
}

// The chosen rig on; the renderer of its child 0 and its child 2 off.
void chooseRig(const ObjectRef& rig) {
    GameObject* o = rig.get();
    if (!o) return;
    o->setActive(true);
    platform::Transform& t = o->transform();
    // Child 0 stays active and loses just its renderers, of either kind, whereas child 2 is
    // deactivated as a whole.
    if (t.childCount() > 0) {
        GameObject& first = t.child(0).gameObject();
        if (auto* r = first.getComponent<platform::render::MeshRenderer>()) r->setEnabled(false);
        if (auto* r = first.getComponent<platform::render::SkinnedMeshRenderer>()) r->setEnabled(false);
    }
    if (t.childCount() > 2) t.child(2).gameObject().setActive(false);
}
}  // namespace

void ObjectiveHandler::resetStatics() { instance = nullptr; }

void ObjectiveHandler::onCreate() {
    const int selection = platform::Prefs::getInt(progress::keys::Selection);
    // Any other saved selection leaves both rigs as the scene has them.
    if (selection == 0) chooseRig(players);
    if (selection == 1) chooseRig(players1);
    instance = this;
    AllObjectivesTemp = AllObjectives;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

void ObjectiveHandler::onStart() { Started = false; }

void ObjectiveHandler::onDestroy() {
    // A handler created later has already replaced the pointer in onCreate; the test keeps this
    // one's destruction from clearing it.
    if (instance == this) instance = nullptr;
}

// Both indices are checked, so callers may pass Progress - 1 or a Progress one past the end. The
// pointer leads into AllObjectives itself: changes such as Instanced persist, and resizing those
// vectors would invalidate it.
Objective* ObjectiveHandler::objectiveAt(int index) {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    std::vector<Objective>& all = AllObjectives[static_cast<std::size_t>(currentLevel)].All;
    if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<std::size_t>(index)];
}

void ObjectiveHandler::updateKillDisplay() {
    if (auto* text = killedEnemies.get())
        text->setText(std::to_string(KilledEnem) + "/" + std::to_string(TotalEnemies));
}

void ObjectiveHandler::applyLists(const Objective& objective) {
    for (const ObjectRef& o : objective.AsociatedObjectsToEnable) setActive(o, true);
    for (const ObjectRef& o : objective.AsociatedObjectsToDisable) setActive(o, false);
}

void ObjectiveHandler::setUp(Objective& objective) {
    // A Kill objective with 4 entries starts at 4 enemies; other types leave Enemies as it was.
    if (objective.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(objective.AsociatedObjects.size());
    for (AssociatedObject& a : objective.AsociatedObjects) {
        if (GameObject* prefab = a.Prefab.get()) {
            // For a prefab entry AObject supplies just the pose; without it the copy is placed at
            // the origin, unrotated.
            glm::vec3 position{0.0f};
            glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
            if (GameObject* at = a.AObject.get()) {
                position = at->transform().position();
                rotation = at->transform().rotation();
            }
            // Kept because retire destroys the copy through this reference.
            a.Instanced = ObjectRef(engine().instantiate(*prefab, nullptr, &position, &rotation));
        } else {
            setActive(a.AObject, true);
        }
    }
    if (objective.SwitchPlayer) SwitchPlayerPosition(objective.PositionRef);
    if (objective.Use) applyLists(objective);
}

void ObjectiveHandler::retire(Objective& objective) {
    for (AssociatedObject& a : objective.AsociatedObjects) {
        // Entries without the flag outlive their objective. The changes made by applyLists are not
        // reverted here either.
        if (!a.DisableOnNext) continue;
        if (a.Prefab) {
            if (GameObject* copy = a.Instanced.get()) engine().destroy(copy);
        } else {
            setActive(a.AObject, false);
        }
    }
}

void ObjectiveHandler::InitObjeiveMech() {
    // currentLevel has to change first because objectiveAt reads it; if the mission has no
    // objective 0, the old value returns and nothing else is touched.
    const int saved = currentLevel;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* first = objectiveAt(0);
    if (!first) {
        currentLevel = saved;
        return;
    }
    Progress = 0;
    Started = true;
    // Needed ahead of setUp, which sets the same number again, because CalculateLevelTime
    // multiplies by Enemies.
    if (first->type == ObjectiveTypes::Kill) Enemies = static_cast<int>(first->AsociatedObjects.size());
    CalculateLevelTime();
    setUp(*first);
    TotalEnemies = Enemies;
    updateKillDisplay();
}

void ObjectiveHandler::CalculateLevelTime() {
    if (!Timer::timemanager) return;
    const int level = GlobalScripts::CurrLevelIndex;
    // Both bounds are inclusive: 4 enemies give a time of 320 on level 5, 240 on level 10 and 160
    // on level 11.
    const float perEnemy = level <= 5 ? 80.0f : level <= 10 ? 60.0f : 40.0f;
    Timer::timemanager->time = static_cast<float>(Enemies) * perEnemy;
}

// Applies the lists of objective 0 without creating its objects or setting Started;
// InitObjeiveMech applies them again through setUp.
void ObjectiveHandler::PreObjective() {
    Objective* first = objectiveAt(0);
    if (!first) return;
    Progress = 0;
    if (first->Use) applyLists(*first);
}

void ObjectiveHandler::SwitchPlayerPosition(const ObjectRef& place) {
    GameObject* player = Player.get();
    GameObject* at = place.get();
    if (player && at) player->transform().setPosition(at->transform().position());
}

// With 3 objectives, the third call raises Progress to 3, finds no successor and retires objective
// 2 at once, without a fade. Further calls stop at the first test.
void ObjectiveHandler::Progressed() {
    if (!objectiveAt(Progress)) return;
    ++Progress;
    level_caseScenerio();
    if (objectiveAt(Progress)) {
        if (auto* image = toFade.get()) image->gameObject().setActive(true);
        fading = true;
        fadeIn = true;
        fadeOut = false;
    } else if (Objective* previous = objectiveAt(Progress - 1)) {
        retire(*previous);
    }
}

void ObjectiveHandler::onFrame() {
    if (!Started || !fading) return;
    // FadingIn sets fadeOut when it completes, so the first fade-out step falls in the same frame.
    if (fadeIn) FadingIn();
    if (fadeOut) FadingOut();
}

void ObjectiveHandler::FadingIn() {
    auto* image = toFade.get();
    if (!image) return;
    // Alpha grows by the frame's seconds, about one second from clear to opaque. Clearing fadeIn
    // at the end makes OutOfViewProcess run once per fade.
    if (image->color.a < 1.0f) image->color.a += platform::Time::deltaTime();
    if (image->color.a >= 1.0f) {
        image->color.a = 1.0f;
        fadeIn = false;
        fadeOut = true;
        OutOfViewProcess();
    }
}

void ObjectiveHandler::FadingOut() {
    auto* image = toFade.get();
    if (!image) return;
    if (image->color.a > 0.0f) image->color.a -= platform::Time::deltaTime();
    if (image->color.a <= 0.0f) {
        image->color.a = 0.0f;
        fading = false;
        fadeIn = false;
        fadeOut = false;
        image->gameObject().setActive(false);
    }
}

void ObjectiveHandler::OutOfViewProcess() {
    if (Objective* previous = objectiveAt(Progress - 1)) retire(*previous);
    if (Objective* current = currentObjective()) setUp(*current);
}

void ObjectiveHandler::EnemyKilled() {
    Objective* current = currentObjective();
    if (!current) return;
    // The second condition also counts kills during other objective types while Enemies is
    // non-zero. The first of 3 kills leaves Enemies at 2 and shows "1/3".
    if (current->type == ObjectiveTypes::Kill || Enemies != 0) {
        --Enemies;
        ++KilledEnem;
        updateKillDisplay();
    }
}

void ObjectiveHandler::Pauseenemies() {
    Objective* current = currentObjective();
    if (!current || current->type != ObjectiveTypes::Kill) return;
    // Resumeenemies applies the same DisableOnNext test, so both act on the same entries as long
    // as Progress has not moved in between.
    for (const AssociatedObject& a : current->AsociatedObjects) {
        if (a.DisableOnNext) setActive(a.AObject, false);
    }
}

void ObjectiveHandler::Resumeenemies() {
    Objective* current = currentObjective();
    if (!current || current->type != ObjectiveTypes::Kill) return;
    for (const AssociatedObject& a : current->AsociatedObjects) {
        if (a.DisableOnNext) setActive(a.AObject, true);
    }
}

// Both delays count from this call, so hideAfter must be the larger: 0.1 and 3 keep the panel up
// for about 2.9 s, 3 and 8 for about 5 s. The text itself changes at once.
void ObjectiveHandler::setHint(const std::string& text, float showAfter, float hideAfter) {
    if (auto* label = lastcheckpointtext.get()) label->setText(text);
    invoke("on_highlightedtext", showAfter, [this] { on_highlightedtext(); });
    invoke("off_highlightedtext", hideAfter, [this] { off_highlightedtext(); });
}

void ObjectiveHandler::settextontext(const std::string& text) { setHint(text, 0.1f, 3.0f); }

void ObjectiveHandler::checklastobjective(const std::string& text) { setHint(text, 3.0f, 8.0f); }

void ObjectiveHandler::on_highlightedtext() {
    if (auto* label = lastcheckpointtext.get()) {
        if (platform::Transform* panel = label->transform().parent()) panel->gameObject().setActive(true);
    }
}

void ObjectiveHandler::off_highlightedtext() {
    if (auto* label = lastcheckpointtext.get()) {
        if (platform::Transform* panel = label->transform().parent()) panel->gameObject().setActive(false);
    }
}

// Takes an absolute objective index, so an object of an earlier objective can be switched off
// whatever its DisableOnNext says.
void ObjectiveHandler::switchOffAssociated(int objective, int associated) {
    Objective* o = objectiveAt(objective);
    if (!o || associated < 0 || associated >= static_cast<int>(o->AsociatedObjects.size())) return;
    setActive(o->AsociatedObjects[static_cast<std::size_t>(associated)].AObject, false);
}

void ObjectiveHandler::level_caseScenerio() {
    // Moves the mission on by itself after 3 s; the delayed call passes Progressed's own check, so
    // it does nothing once the objectives have run out.
    const auto again = [this] { invoke("Progressed", 3.0f, [this] { Progressed(); }); };
    // Progress is already raised here: 2 means objective 1 has just been completed. This runs
    // before the fade starts, hence before retire and setUp.
    switch (currentLevel) {
        case 1:
            if (Progress == 3) settextontext(" Now Shoot Barral to Destroy Tank ");
            if (Progress == 4) settextontext(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                settextontext("Congratulations All prisoners are free Now");
                again();
            }
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                switchOffAssociated(0, 1);
                again();
            }
            break;
        case 13:
            if (Progress == 2) {
                switchOffAssociated(0, 2);
                switchOffAssociated(0, 3);
            }
            break;
        case 14:
            if (Progress == 2) switchOffAssociated(0, 1);
            break;
        default:
            break;
    }
}
