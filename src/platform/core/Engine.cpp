/*
 * Owns the objects, components, routines and delayed calls, and drives them frame by frame.
 * Objects live in slots reached through handles with a generation number, and a component is named
 * by its object's handle plus its index. Hooks may add, switch or destroy things at almost any
 * point, so waiting work is stored as such keys and resolved again just before use, and destroy()
 * only queues. Changes of a component's state meet in refresh(), which pairs enable with disable
 * hooks, while removeNow() does the actual freeing at fixed points.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/core/CloneScope.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// The engine created last. Each one remembers its predecessor in previous_ and puts it back when
// destroyed.
Engine* gCurrent = nullptr;
}  // namespace

namespace detail {
Component* resolveComponent(ObjectHandle object, std::uint32_t index) {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    GameObject* o = e->resolve(object);
    if (!o || index >= o->componentSlots().size()) return nullptr;
    return o->componentSlots()[index].get();
}
ObjectHandle ownerHandle(const Component& component) { return component.gameObject().handle(); }
std::uint32_t componentIndex(const Component& component) { return component.slotIndex(); }
GameObject* resolveObject(ObjectHandle object) {
    Engine* e = Engine::currentOrNull();
    return e ? e->resolve(object) : nullptr;
}
}  // namespace detail

Engine::Engine(EngineOptions options) : options_(options), previous_(gCurrent), scenes_(*this) {
    gCurrent = this;
}

Engine::~Engine() {
    // Every object goes with its hooks while the systems still exist, then
    // the systems in reverse order of addition.
    std::vector<GameObject*> roots;
    // Roots are enough, since removeNow() takes whole subtrees. Templates are in objects_ as well,
    // so they go too.
    for (GameObject* o : objects_) {
        if (!o->transform_.parent_) roots.push_back(o);
    }
    removeNow(roots, {});
    for (RoutineRecord& r : routines_) {
        // A coroutine's frame is freed only by destroy(), so a handle still set here must not just
        // be dropped.
        if (r.handle) r.handle.destroy();
    }
    routines_.clear();
    delayed_.clear();
    while (!systems_.empty()) systems_.pop_back();
    gCurrent = previous_;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() { return gCurrent; }

// ---- objects ---------------------------------------------------------------

GameObject* Engine::newObject(std::string name, bool inScene) {
    std::uint32_t index;
    // A freed slot comes back with the generation raised at its removal. Slot 5 freed at
    // generation 1 is reused at 2, so an old handle {5, 1} resolves to nullptr instead of to the
    // new object.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        generations_.push_back(1);
    }
    ObjectHandle h{index, generations_[index]};
    slots_[index] = std::make_unique<GameObject>(*this, h, std::move(name), inScene);
    GameObject* o = slots_[index].get();
    o->creationSequence_ = nextSequence_++;
    objects_.push_back(o);
    return o;
}

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    GameObject* o = newObject(std::move(name), parent ? parent->inScene_ : true);
    if (parent) {
        o->transform_.parent_ = parent;
        parent->transform_.children_.push_back(o);
    }
    // An object without a parent belongs to the scene, while a child follows its parent, so a
    // child of a template is out of the scene too.
    o->activeInHierarchy_ = o->activeSelf_ && o->inScene_ && (!parent || parent->activeInHierarchy_);
    return o;
}

// With inScene_ false, the activation tests below come out false for a template whatever its own
// active flag says.
GameObject* Engine::createTemplate(std::string name) { return newObject(std::move(name), false); }

GameObject* Engine::resolve(ObjectHandle h) const {
    if (h.index >= slots_.size() || generations_[h.index] != h.generation) return nullptr;
    return slots_[h.index].get();
}

// Lists a parent before its children. instantiate() and activationChanged() rely on that order,
// and removeNow() walks it backwards to free children first.
void Engine::collectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (GameObject* c : root.transform_.children_) collectSubtree(*c, out);
}

// Copies the tree in two passes: first the objects, which completes the handle mapping, then the
// components, whose references are remapped through it. Create and enable hooks are held back
// until the copy is linked and placed, and run when the outermost deferral ends.
GameObject* Engine::instantiate(const GameObject& original, GameObject* parent, const glm::vec3* position,
                                const glm::quat* rotation) {
    HookDeferral defer(*this);
    std::vector<GameObject*> sources;
    // Collected before anything is created, so a copy placed under part of the original does not
    // end up copying itself.
    collectSubtree(const_cast<GameObject&>(original), sources);

    const bool inScene = parent ? parent->inScene_ : true;
    std::unordered_map<ObjectHandle, ObjectHandle> mapping;
    mapping.reserve(sources.size());
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    for (GameObject* src : sources) {
        GameObject* copy = newObject(src->name_, inScene);
        copy->tag_ = src->tag_;
        copy->layer_ = src->layer_;
        copy->activeSelf_ = src->activeSelf_;
        copy->transform_.localPosition_ = src->transform_.localPosition_;
        copy->transform_.localRotation_ = src->transform_.localRotation_;
        copy->transform_.localScale_ = src->transform_.localScale_;
        // The lookup cannot fail: parents come first in sources, so the parent's copy is already
        // in the mapping. The root goes under the requested parent instead.
        GameObject* copyParent =
            src == &original ? parent : resolve(mapping.at(src->transform_.parent_->handle_));
        if (copyParent) {
            copy->transform_.parent_ = copyParent;
            copyParent->transform_.children_.push_back(copy);
        }
        mapping.emplace(src->handle_, copy->handle_);
        copies.push_back(copy);
    }
    {
        CloneScope scope(mapping);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            for (const auto& slot : sources[i]->components_) {
                std::unique_ptr<Component> c;
                // A removed or empty slot becomes an empty slot in the copy. References name a
                // component by index, so closing the gap would make them point at the wrong one.
                if (slot && !slot->removed_) c = slot->clone();
                GameObject* copy = copies[i];
                if (c) {
                    c->owner_ = copy;
                    c->index_ = static_cast<std::uint32_t>(copy->components_.size());
                }
                copy->components_.push_back(std::move(c));
                if (copy->components_.back()) registerComponent(*copy->components_.back());
            }
        }
    }
    GameObject* root = copies.front();
    if (position) root->transform_.setPosition(*position);
    if (rotation) root->transform_.setRotation(*rotation);
    root->transform_.touch();
    for (GameObject* copy : copies) {
        const GameObject* p = copy->transform_.parent_;
        // The parent's flag is already final here, because copies keeps the parents-first order.
        copy->activeInHierarchy_ = copy->activeSelf_ && copy->inScene_ && (!p || p->activeInHierarchy_);
        for (const auto& c : copy->components_) {
            // While the deferral is open this only queues the components of active objects; no
            // hook runs yet.
            if (c) refresh(*c);
        }
    }
    return root;
}

void Engine::destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // Carried out by processRemovals() at the end of a frame, so the object stays usable until
    // then. The handle is stored instead of the pointer because the object may be gone before the
    // delay is over. A negative delay counts as 0.
    removals_.push_back({{object->handle_, 0}, true, time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::destroy(Component* component, float delaySeconds) {
    if (!component) return;
    removals_.push_back({keyOf(*component), false, time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::markSurvivesLoads(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->transform_.parent_) root = root->transform_.parent_;
    // The mark goes on the root, as removeSceneObjects() looks at roots only and takes or spares
    // whole trees.
    root->survivesLoads_ = true;
}

GameObject* Engine::find(std::string_view name) const {
    // Goes through objects_ in creation order, so of several matches the oldest wins. Inactive
    // objects are passed over. One queued by destroy() is still found until its removal begins.
    for (GameObject* o : objects_) {
        if (o->activeInHierarchy_ && !o->removalPending_ && o->name_ == name) return o;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (GameObject* o : objects_) {
        if (o->activeInHierarchy_ && !o->removalPending_ && o->tag_ == tag) return o;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_) {
        if (o->activeInHierarchy_ && !o->removalPending_ && o->tag_ == tag) out.push_back(o);
    }
    return out;
}

// ---- component state -------------------------------------------------------

Engine::ComponentKey Engine::keyOf(const Component& c) { return {c.owner_->handle_, c.index_}; }

Component* Engine::resolveComponent(const ComponentKey& key) const {
    GameObject* o = resolve(key.object);
    if (!o || key.index >= o->components_.size()) return nullptr;
    Component* c = o->components_[key.index].get();
    // A component marked as removed counts as gone even while its slot still holds it.
    return c && !c->removed_ ? c : nullptr;
}

void Engine::registerComponent(Component& c) {
    components_.push_back(&c);
    // Joins every hook list at first, because a hook that is not overridden shows only when the
    // base version runs and sets its bit in missing_.
    for (std::vector<Component*>& list : hooks_) list.push_back(&c);
}

// Brings live_ into line with the enabled flag and the object's activity, and calls a hook only
// when they differ, so repeated calls do nothing. onCreate() runs once, when the object is first
// active, even if the component is disabled.
void Engine::refresh(Component& c) {
    if (c.removed_) return;
    GameObject& o = *c.owner_;
    if (!o.activeInHierarchy_) {
        if (c.live_) {
            c.live_ = false;
            c.onDisable();
        }
        return;
    }
    // On an active object the change waits for the end of the deferral. A key is queued, since the
    // component may be removed before then.
    if (deferDepth_ > 0) {
        deferred_.push_back(keyOf(c));
        return;
    }
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (c.removed_) return;
    }
    // Worked out after onCreate(), which may have disabled the component or deactivated its
    // object.
    const bool want = c.enabled_ && o.activeInHierarchy_;
    if (want && !c.live_) {
        // Set before the hook runs, so a refresh from inside onEnable() does not enable the
        // component a second time.
        c.live_ = true;
        // startQueued_ keeps a component switched off and on before its start from being queued
        // twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(keyOf(c));
        }
        c.onEnable();
    } else if (!want && c.live_) {
        c.live_ = false;
        c.onDisable();
    }
}

// Only the outermost deferral does the work. Each batch first runs onCreate() for its components
// on active objects and only then enables them, so an onEnable() can use what another component of
// the batch set up in onCreate(). Rounds repeat until the hooks queue nothing more.
void Engine::endDeferral() {
    if (--deferDepth_ > 0) return;
    while (!deferred_.empty()) {
        std::vector<ComponentKey> batch;
        batch.swap(deferred_);
        ++deferDepth_;  // hooks below that add components queue them for the next round
        for (const ComponentKey& k : batch) {
            Component* c = resolveComponent(k);
            if (c && !c->created_ && c->owner_->activeInHierarchy_) {
                c->created_ = true;
                c->onCreate();
            }
        }
        --deferDepth_;
        for (const ComponentKey& k : batch) {
            if (Component* c = resolveComponent(k)) refresh(*c);
        }
    }
}

void Engine::hierarchyChanged(GameObject& object) {
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // A tree moved under a template leaves the scene with it, and one moved under a scene object
    // enters. A tree detached to the top keeps the flag it had.
    if (object.transform_.parent_) {
        const bool inScene = object.transform_.parent_->inScene_;
        for (GameObject* o : subtree) o->inScene_ = inScene;
    }
    activationChanged(object);
}

// Updates the flags of the whole subtree before calling hooks, so that each hook sees the finished
// state. Objects turned off are dealt with before those turned on.
void Engine::activationChanged(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    std::vector<GameObject*> turnedOn, turnedOff;
    for (GameObject* o : subtree) {  // pre-order: parents are updated first
        const GameObject* p = o->transform_.parent_;
        const bool now = o->activeSelf_ && o->inScene_ && (!p || p->activeInHierarchy_);
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            (now ? turnedOn : turnedOff).push_back(o);
        }
    }
    for (GameObject* o : turnedOff) {
        // Going inactive ends an object's routines for good; its delayed calls stay scheduled.
        stopRoutinesOf(*o);
        for (const auto& c : o->components_) {
            if (c && c->live_ && !c->removed_) {
                c->live_ = false;
                c->onDisable();
            }
        }
    }
    if (!turnedOn.empty()) {
        // Holds the hooks back so that the components of all these objects are created before the
        // first one is enabled.
        HookDeferral defer(*this);
        for (GameObject* o : turnedOn) {
            for (const auto& c : o->components_) {
                if (c) refresh(*c);
            }
        }
    }
}

std::vector<Transform*> Engine::takeMovedWatched() {
    std::vector<Transform*> moved;
    moved.swap(movedWatched_);
    // Cleared so that the transform can be queued again when it next moves.
    for (Transform* t : moved) t->queued_ = false;
    return moved;
}

// ---- frame loop ------------------------------------------------------------

std::uint64_t Engine::run(std::int64_t maxFrames) {
    std::uint64_t frames = 0;
    // A negative maxFrames means no limit. finished_ is read between frames, so a frame in which
    // the game ends still completes.
    while (!finished_ && (maxFrames < 0 || frames < static_cast<std::uint64_t>(maxFrames))) {
        runFrame();
        ++frames;
    }
    return frames;
}

void Engine::runFrame() {
    eachSystem([this](EngineSystem& s) { s.beginFrame(*this); });

    // A headless or fixed-step run advances by frameStep however long the frame really took.
    // Otherwise the time since the last frame is measured, with frameStep standing in for the
    // first, which has nothing to measure from.
    float realStep = options_.frameStep;
    if (!options_.headless && !options_.fixedStep) {
        const auto now = std::chrono::steady_clock::now();
        realStep =
            clockStarted_ ? std::chrono::duration<float>(now - lastClock_).count() : options_.frameStep;
        lastClock_ = now;
        clockStarted_ = true;
    }
    if (stepOverride_) realStep = stepOverride_(realStep);
    // Real time is real: only the steps the game runs on are capped.
    time_.realtimeSinceStartup += std::max(realStep, 0.0f);
    // A long stall is cut to the maximum, which also limits how many physics steps one frame can
    // owe. A negative step becomes 0.
    realStep = std::clamp(realStep, 0.0f, Time::maximumDeltaTime());
    // A held game still runs whole frames, hooks included, but with steps of 0.
    if (gameHeld_) realStep = 0.0f;
    time_.unscaledDeltaTime = realStep;
    // Only game time is scaled: a real step of 0.02 at timeScale 0.5 gives a deltaTime of 0.01 and
    // leaves unscaledDeltaTime at 0.02.
    time_.deltaTime = realStep * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    runStartHooks();
    runPhysicsSteps(time_.deltaTime);
    dispatch(kFrameHook, [](Component& c) { c.onFrame(); });
    runDelayedCalls();
    runRoutines();
    eachSystem([this](EngineSystem& s) { s.animate(*this, time_.deltaTime); });
    dispatch(kLateFrameHook, [](Component& c) { c.onLateFrame(); });
    eachSystem([this](EngineSystem& s) { s.render(*this); });
    dispatch(kGuiHook, [](Component& c) { c.onGui(); });
    eachSystem([this](EngineSystem& s) { s.present(*this); });
    endOfFrame();
}

void Engine::runStartHooks() {
    // Start hooks added by other start hooks run in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        // Read by index, as a hook that enables components can grow the queue and move its
        // storage.
        Component* c = resolveComponent(startQueue_[i]);
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // re-queued at its next enable
        c->started_ = true;
        c->onStart();
    }
    startQueue_.clear();
}

void Engine::runPhysicsSteps(float gameStep) {
    // Game time is saved up and spent in whole steps: with a step of 0.02, a frame of 0.05 runs
    // two and leaves 0.01 for the next.
    physicsAccumulator_ += gameStep;
    for (;;) {
        const float step = time_.fixedDeltaTime;
        // The step is read anew each round, so a hook can change it. A zero, tiny or NaN step ends
        // the loop, which would otherwise never finish. The 1e-9 lets a sum that rounding left
        // just short count as a whole step.
        if (!(step > 1e-6f) || physicsAccumulator_ + 1e-9 < step) break;
        physicsAccumulator_ -= step;
        time_.inFixedStep = true;
        dispatch(kPhysicsStepHook, [](Component& c) { c.onPhysicsStep(); });
        eachSystem([this, step](EngineSystem& s) { s.physicsStep(*this, step); });
        time_.fixedTime += step;
        time_.inFixedStep = false;
    }
}

void Engine::runDelayedCalls() {
    // Only calls due at the start of the pass run; a call scheduled by one of
    // them waits for a later frame.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& [id, call] : delayed_) {
        if (call.due <= time_.time + 1e-9) due.emplace_back(call.due, id);
    }
    // Sorts by due time and then by id. Ids rise as calls are added, so calls due at the same
    // moment run in the order they were scheduled.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = delayed_.find(id);
        // An earlier call of this pass may have cancelled this one.
        if (it == delayed_.end()) continue;
        // Taken out of the map before it runs, so the function may cancel calls or schedule the
        // same name again without destroying itself.
        DelayedCall call = std::move(it->second);
        delayed_.erase(it);
        if (resolveComponent(call.owner) && call.fn) call.fn();
    }
}

void Engine::runRoutines() {
    // Routines added during the pass lie beyond n and wait for a later frame; addRoutine() has
    // already run them to their first wait.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // lastFrame also holds the frame a routine was started in, so one started by a frame hook
        // is not resumed again in that frame.
        if (!routines_[i].handle || routines_[i].lastFrame == time_.frameCount) continue;
        const auto& promise = routines_[i].handle.promise();
        bool ready = false;
        switch (promise.waitKind) {
            case Routine::WaitKind::GameTime:
                ready = time_.time + 1e-9 >= promise.resumeAt;
                break;
            case Routine::WaitKind::RealTime:
                ready = time_.realtimeSinceStartup + 1e-9 >= promise.resumeAt;
                break;
            case Routine::WaitKind::Frame:
            case Routine::WaitKind::None:
                ready = true;
                break;
        }
        if (!ready) continue;
        Component* owner = resolveComponent(routines_[i].owner);
        // A routine whose owner is gone or inactive is ended, not held until the owner returns.
        if (!owner || !owner->owner_->activeInHierarchy_) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        routines_[i].lastFrame = time_.frameCount;
        Routine::Handle h = routines_[i].handle;
        h.resume();  // may add or stop routines: index again afterwards
        if (h.done()) {
            for (RoutineRecord& r : routines_) {
                if (r.handle == h) {
                    r.handle.destroy();
                    r.handle = {};
                }
            }
        }
    }
    // Stopping a routine only clears its handle, which keeps the indices steady during the pass;
    // the empty records are dropped here.
    std::erase_if(routines_, [](const RoutineRecord& r) { return !r.handle; });
}

void Engine::endOfFrame() {
    // Removals come before the scene manager's turn, and the quit flag is read last, so a quit
    // requested by a destruction hook takes effect in this frame.
    processRemovals();
    scenes_.endOfFrame();
    if (quitRequested_) endApplication();
}

void Engine::endApplication() {
    if (finished_) return;
    quitRequested_ = true;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Only components that are live and have had onStart() are told.
        if (c->live_ && c->started_) c->onQuit();
    }
    finished_ = true;
}

void Engine::processRemovals() {
    // Destruction hooks may ask for more removals; those due now go too.
    for (int round = 0; round < 16 && !removals_.empty(); ++round) {
        std::vector<GameObject*> roots;
        std::vector<Component*> components;
        std::vector<PendingRemoval> later;
        for (const PendingRemoval& r : removals_) {
            if (r.due > time_.time + 1e-9) {
                later.push_back(r);
                continue;
            }
            if (r.wholeObject) {
                GameObject* o = resolve(r.target.object);
                // An object destroyed twice is listed once, or removeNow() would free its slot
                // twice.
                if (o && std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
            } else if (Component* c = resolveComponent(r.target)) {
                if (std::find(components.begin(), components.end(), c) == components.end())
                    components.push_back(c);
            }
        }
        // Swapped in before removeNow(), so that removals its hooks ask for are added to the
        // waiting ones and looked at in the next round.
        removals_.swap(later);
        if (roots.empty() && components.empty()) break;
        removeNow(roots, components);
    }
}

void Engine::removeSceneObjects() {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_) {
        if (!o->transform_.parent_ && !o->survivesLoads_) roots.push_back(o);
    }
    removeNow(roots, {});
}

// Removes a batch in stages: disable hooks for all, then destroy hooks for all, and only then the
// unlinking and freeing. A hook can therefore still reach the other objects of the batch.
void Engine::removeNow(const std::vector<GameObject*>& rootsIn, const std::vector<Component*>& componentsIn) {
    // Drop roots that lie under another root of this batch.
    std::vector<GameObject*> objects;
    for (GameObject* r : rootsIn) {
        bool nested = false;
        for (GameObject* other : rootsIn) {
            if (other != r && r->transform_.isChildOf(other->transform_)) nested = true;
        }
        if (!nested) collectSubtree(*r, objects);
    }
    std::vector<Component*> components;
    for (GameObject* o : objects) {
        o->removalPending_ = true;
        for (const auto& c : o->components_) {
            if (c && !c->removed_) components.push_back(c.get());
        }
    }
    for (Component* c : componentsIn) {
        // Components of objects in the batch were gathered above; adding them again would run
        // their destroy hooks twice.
        if (!c->owner_->removalPending_ && !c->removed_) components.push_back(c);
    }
    for (Component* c : components) c->removalPending_ = true;
    for (Component* c : components) {
        if (c->live_) {
            c->live_ = false;
            c->onDisable();
        }
    }
    for (Component* c : components) {
        // Matches onCreate(): a component that was never created gets no destroy hook.
        if (c->created_) c->onDestroy();
    }
    for (Component* c : components) {
        // Comes after the hooks, so routines and delayed calls that they started are stopped too.
        c->removed_ = true;
        stopRoutinesOfComponent(*c);
        cancelDelayedCalls(*c, {}, true);
    }
    const auto gone = [](const Component* c) { return c->removed_; };
    // These lists hold raw pointers, so they are purged before the memory is freed.
    std::erase_if(components_, gone);
    for (std::vector<Component*>& list : hooks_) std::erase_if(list, gone);
    std::erase_if(objects_, [](const GameObject* o) { return o->removalPending_; });
    std::erase_if(movedWatched_, [](const Transform* t) { return t->gameObject().removalPending_; });
    for (Component* c : componentsIn) {
        // The slot is emptied, not erased, so the components after it keep their indices.
        if (!c->owner_->removalPending_) c->owner_->components_[c->index_].reset();
    }
    for (GameObject* r : objects) {
        GameObject* p = r->transform_.parent_;
        // Only a parent that outlives the batch needs its child list mended.
        if (p && !p->removalPending_) {
            auto& siblings = p->transform_.children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
        }
    }
    // Free children before parents so no freed object is reached through another.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const std::uint32_t index = (*it)->handle_.index;
        slots_[index].reset();
        // Makes every handle still held to this object resolve to nullptr.
        ++generations_[index];
        freeSlots_.push_back(index);
    }
}

// ---- routines and delayed calls -------------------------------------------

RoutineId Engine::addRoutine(Component& owner, Routine routine, std::string name) {
    // The coroutine now belongs to the engine, so from here it has to be either destroyed or
    // recorded.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (owner.removed_ || !owner.owner_->activeInHierarchy_) {
        Log::error("Routine '" + name + "' not started: its object '" + owner.owner_->name_ +
                   "' is inactive");
        h.destroy();
        return 0;
    }
    const RoutineId id = nextRoutineId_++;
    routines_.push_back({keyOf(owner), id, std::move(name), h, time_.frameCount});
    h.resume();  // runs to its first co_await now
    if (h.done()) {
        // Looked up by handle, as the first run may have added routines and moved the records.
        for (RoutineRecord& r : routines_) {
            if (r.handle == h) {
                r.handle.destroy();
                r.handle = {};
            }
        }
    }
    return id;
}

void Engine::stopRoutine(RoutineId id) {
    for (RoutineRecord& r : routines_) {
        if (r.id == id && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Engine::stopRoutinesNamed(const Component& owner, std::string_view name) {
    const ComponentKey k = keyOf(owner);
    for (RoutineRecord& r : routines_) {
        // Several routines may share a name; all of this component's with that name are stopped.
        if (r.handle && r.owner.object == k.object && r.owner.index == k.index && r.name == name) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Engine::stopRoutinesOfComponent(const Component& owner) {
    const ComponentKey k = keyOf(owner);
    for (RoutineRecord& r : routines_) {
        if (r.handle && r.owner.object == k.object && r.owner.index == k.index) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Engine::stopRoutinesOf(const GameObject& object) {
    for (RoutineRecord& r : routines_) {
        if (r.handle && r.owner.object == object.handle_) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Engine::addDelayedCall(Component& owner, std::string name, float delay, std::function<void()> fn) {
    // A removed component has already had its calls cancelled, so it may not schedule new ones.
    if (owner.removed_) return;
    // Delayed calls run after the frame hooks: a delay of 0 asked for in onFrame() runs later in
    // that frame, and one from onLateFrame() in the next. A negative delay counts as 0.
    delayed_.emplace(nextDelayedId_++, DelayedCall{keyOf(owner), std::move(name),
                                                   time_.time + std::max(0.0f, delay), std::move(fn)});
}

void Engine::cancelDelayedCalls(const Component& owner, std::string_view name, bool all) {
    const ComponentKey k = keyOf(owner);
    std::erase_if(delayed_, [&](const auto& entry) {
        const DelayedCall& c = entry.second;
        // The whole key is compared, so calls of the same name on other components stay.
        return c.owner.object == k.object && c.owner.index == k.index && (all || c.name == name);
    });
}

bool Engine::hasDelayedCall(const Component& owner, std::string_view name) const {
    const ComponentKey k = keyOf(owner);
    for (const auto& [id, c] : delayed_) {
        if (c.owner.object == k.object && c.owner.index == k.index && c.name == name) return true;
    }
    return false;
}

}  // namespace platform
