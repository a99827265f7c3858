#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace platform {

struct EngineOptions {
    // Headless: no window or sound device, and the real step of every frame
    // is frameStep exactly (no clock is read, nothing sleeps).
    bool headless = true;
    float frameStep = 1.0f / 60.0f;
    // Windowed runs too take frameStep as every frame's real step (a picture
    // of frame N then shows the same moment on every run).
    bool fixedStep = false;
};

// The world of scene objects and the frame loop that drives their hooks.
//
// One frame, in order:
//   1. systems' beginFrame (input);
//   2. clocks advance: real step (measured, or frameStep when headless; a
//      step override may replace it) capped at 1/3 s; game step = real
//      step x time scale;
//   3. start hooks that are due (components first enabled and active since);
//   4. while the accumulated game time covers a fixed step: physics step
//      hooks, then systems' physicsStep (the world advances, contacts report);
//      the fixed step length is read anew before every step;
//   5. frame hooks;
//   6. delayed calls that are due, then routines whose wait has ended;
//   7. systems' animate (tweens, clip players);
//   8. late-frame hooks;
//   9. systems' render, GUI hooks, systems' present;
//  10. end of frame: due removals take effect, then a requested scene load,
//      then quit hooks when quitting was asked for.
// While the game is held (a full-screen overlay from outside the game, such
// as an ad, covers it) game step and unscaled step are 0 and the game reads
// neutral input; real time since start still advances and every hook runs.
// Hooks of one kind run in the order their components were created. Frame,
// late-frame, physics-step and GUI hooks run for components that are enabled,
// on an object active in the scene, and started.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The most recently constructed engine that is still alive.
    static Engine& current();
    static Engine* currentOrNull();
    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // Objects. A new object is part of the running scene unless created as a
    // template or under a template.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    GameObject* createTemplate(std::string name);
    GameObject* resolve(ObjectHandle handle) const;
    // Copies original and its subtree with every component. References inside
    // the copied tree are remapped to the copies. Outside a scene build the
    // copies' creation and enable hooks run before this returns. With a
    // position / rotation, the copy's root is placed there in world space;
    // otherwise it keeps original's local values under parent.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr,
                            const glm::vec3* position = nullptr, const glm::quat* rotation = nullptr);
    // Removal takes effect at the end of the frame in which delaySeconds of
    // game time have passed; children go with their parent. Disable hooks run
    // first, then destruction hooks.
    void destroy(GameObject* object, float delaySeconds = 0.0f);
    void destroy(Component* component, float delaySeconds = 0.0f);
    // The object's root tree is kept by scene loads.
    void markSurvivesLoads(GameObject* object);

    // Lookups over objects active in the scene, in creation order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (GameObject* o : objects_) {
            if (o->activeInHierarchy_ && !o->removalPending_) {
                if (T* t = o->getComponent<T>()) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* o : objects_) {
            if (o->activeInHierarchy_ && !o->removalPending_) {
                for (T* t : o->getComponents<T>()) out.push_back(t);
            }
        }
        return out;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // Frame loop.
    void runFrame();
    // Runs frames until quit, or maxFrames when not negative; returns frames run.
    std::uint64_t run(std::int64_t maxFrames = -1);
    // Asks to quit at the end of the frame. A quit question, when set, is
    // asked first and may answer no, as a player would to "really quit?":
    // the request is then dropped and the game goes on.
    void quit() {
        if (quitQuestion_ && !quitQuestion_()) return;
        quitRequested_ = true;
    }
    void setQuitQuestion(std::function<bool()> question) { quitQuestion_ = std::move(question); }
    bool quitRequested() const { return quitRequested_; }
    bool finished() const { return finished_; }
    // Replaces every frame's real step: called with the measured (or fixed)
    // step, returns the one to use. A replay gives the recorded steps. An
    // empty function goes back to the measured step.
    void setStepOverride(std::function<float(float)> override) { stepOverride_ = std::move(override); }
    // The application ends now, whichever way (a frame limit reached, the
    // caller stopping the loop): quit hooks run once if they have not run.
    void endApplication();

    // Holds the game still under an overlay (see the frame order above).
    void holdGame(bool held) { gameHeld_ = held; }
    bool gameHeld() const { return gameHeld_; }

    // Systems, in the order added; the engine owns them and drops them after
    // every object is gone.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_) {
            if (T* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T& systemOrAdd() {
        if (T* t = system<T>()) return *t;
        return addSystem<T>();
    }

    SceneManager& scenes() { return scenes_; }
    Time::State& timeState() { return time_; }

    // Holds back creation and enable hooks of components added or activated
    // until the outermost scope ends; then all creation hooks run in order,
    // then all enable hooks. Scene builds and copies use it.
    class HookDeferral {
    public:
        explicit HookDeferral(Engine& e) : engine_(e) { ++engine_.deferDepth_; }
        ~HookDeferral() { engine_.endDeferral(); }
        HookDeferral(const HookDeferral&) = delete;
        HookDeferral& operator=(const HookDeferral&) = delete;

    private:
        Engine& engine_;
    };

    // Removes every object not marked to survive, at once (used by scene loads).
    void removeSceneObjects();

    // The watched transforms (Transform::watch) that moved, or whose
    // ancestors moved, since the last call: each changed transform once, in
    // the order of their first change; the watcher walks their subtrees.
    std::vector<Transform*> takeMovedWatched();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    struct ComponentKey {
        ObjectHandle object;
        std::uint32_t index = 0;
    };
    struct PendingRemoval {
        ComponentKey target;
        bool wholeObject = true;
        double due = 0.0;
    };
    struct DelayedCall {
        ComponentKey owner;
        std::string name;
        double due = 0.0;
        std::function<void()> fn;
    };
    struct RoutineRecord {
        ComponentKey owner;
        RoutineId id = 0;
        std::string name;
        Routine::Handle handle;
        std::uint64_t lastFrame = 0;
    };

    GameObject* newObject(std::string name, bool inScene);
    void registerComponent(Component& c);
    void refresh(Component& c);
    void endDeferral();
    void hierarchyChanged(GameObject& object);
    void activationChanged(GameObject& root);
    void collectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    Component* resolveComponent(const ComponentKey& key) const;
    static ComponentKey keyOf(const Component& c);

    void runStartHooks();
    void runPhysicsSteps(float gameStep);
    void runDelayedCalls();
    void runRoutines();
    void endOfFrame();
    void processRemovals();
    void removeNow(const std::vector<GameObject*>& roots, const std::vector<Component*>& components);
    void stopRoutinesOf(const GameObject& object);

    RoutineId addRoutine(Component& owner, Routine routine, std::string name);
    void stopRoutine(RoutineId id);
    void stopRoutinesNamed(const Component& owner, std::string_view name);
    void stopRoutinesOfComponent(const Component& owner);
    void addDelayedCall(Component& owner, std::string name, float delay, std::function<void()> fn);
    void cancelDelayedCalls(const Component& owner, std::string_view name, bool all);
    bool hasDelayedCall(const Component& owner, std::string_view name) const;

    // Calls f on every system in the order they were added. A system added
    // meanwhile (systemOrAdd in a system's hook) joins the same walk.
    template <class F>
    void eachSystem(F&& f) {
        for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    // The hook kinds run every frame or step, each with its own list of the
    // components that may have the hook, in creation order: a component whose
    // class turns out not to override the hook (its first call says so) leaves
    // the list after that pass.
    enum HookKind { kPhysicsStepHook, kFrameHook, kLateFrameHook, kGuiHook, kHookKinds };
    static constexpr std::uint8_t kHookBits[kHookKinds] = {Component::kPhysicsStepBit, Component::kFrameBit,
                                                           Component::kLateFrameBit, Component::kGuiBit};
    template <class F>
    void dispatch(HookKind kind, F&& call) {
        std::vector<Component*>& list = hooks_[kind];
        const std::uint8_t bit = kHookBits[kind];
        // Components added by a hook wait for the next pass.
        const std::size_t n = list.size();
        bool lacking = false;
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c->live_ && c->started_ && !(c->missing_ & bit)) {
                call(*c);
                lacking = lacking || (c->missing_ & bit);
            }
        }
        if (lacking) std::erase_if(list, [bit](const Component* c) { return (c->missing_ & bit) != 0; });
    }

    EngineOptions options_;
    Engine* previous_ = nullptr;
    Time::State time_;
    double physicsAccumulator_ = 0.0;
    std::chrono::steady_clock::time_point lastClock_;
    bool clockStarted_ = false;
    std::function<float(float)> stepOverride_;

    std::vector<std::unique_ptr<GameObject>> slots_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> objects_;    // creation order
    std::vector<Component*> components_;  // creation order
    std::vector<Transform*> movedWatched_;
    std::vector<Component*> hooks_[kHookKinds];
    std::uint64_t nextSequence_ = 1;

    int deferDepth_ = 0;
    std::vector<ComponentKey> deferred_;
    std::vector<ComponentKey> startQueue_;
    std::vector<PendingRemoval> removals_;
    std::map<std::uint64_t, DelayedCall> delayed_;
    std::uint64_t nextDelayedId_ = 1;
    std::vector<RoutineRecord> routines_;
    RoutineId nextRoutineId_ = 1;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    SceneManager scenes_;
    bool quitRequested_ = false;
    bool finished_ = false;
    std::function<bool()> quitQuestion_;
    bool gameHeld_ = false;
};

}  // namespace platform
