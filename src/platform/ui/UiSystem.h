#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gui.h"
#include "platform/ui/OverlayBridge.h"
#include "platform/ui/PointerEvent.h"

namespace platform {
class Engine;
}

namespace platform::ui {

class Canvas;
class Graphic;
class Selectable;

// Lays out, hit-tests and draws every Canvas of the running scene.
//
// Draw order: canvases by ascending sort order (ties in the order they were
// enabled), each tree depth first in hierarchy order, so a later sibling draws
// over an earlier one and a child over its parent. Hit testing walks the same
// order backwards: the topmost active, enabled raycast-target graphic that
// contains the point takes it, and the nearest Selectable on its object or
// above handles it. Pointers come from the input devices each frame and from
// injectPointer (tests and tools), and are handled at the start of the frame.
//
// Frame order: beginFrame handles pointers (clicks run their handlers here);
// render rebuilds the draw list, hands it to the renderer's 2D overlay and
// opens the GUI pass; each label of the GUI hooks is laid out and handed over
// at once, so labels draw over every Canvas and reach the overlay before any
// system presents.
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The system of the current engine, added when missing.
    static UiSystem& current();

    void beginFrame(Engine& engine) override;
    void render(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;

    // Queued for the start of the next frame.
    void injectPointer(int pointerId, PointerPhase phase, glm::vec2 position);
    // Press and release at one point (pointer id 0).
    void tap(glm::vec2 position);
    // Handles queued pointer events now (beginFrame does this).
    void processPointers();

    // Topmost raycast target under position, or nullptr.
    Graphic* raycast(glm::vec2 position) const;
    // The selectable that a press at position would go to, or nullptr.
    Selectable* selectableAt(glm::vec2 position) const;
    // Every drawable graphic of the scene, in draw order.
    std::vector<Graphic*> drawOrder() const;

    // A widget a player could press now, and where: the centre of one of its
    // graphics, on screen and not covered by anything that takes the press.
    struct Reachable {
        Selectable* selectable = nullptr;
        glm::vec2 point{0.0f};
        Rect rect;
    };
    // Every interactable, active and enabled selectable that is reachable so,
    // in draw order; found from the screen alone, so new widgets take part
    // without being named.
    std::vector<Reachable> reachable() const;

    // Widgets and labels of the last rendered frame.
    const DrawList& drawList() const { return drawList_; }
    // Rebuilds the widget part of the draw list now (render does this).
    void buildDrawList();
    // Lays out one immediate-mode label over the widgets (Gui::label does this).
    void drawLabel(const Gui::Label& label);

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    // Pointers of the input devices are handled under ids kDeviceIdBase + their
    // own id, clear of the ids given to injectPointer.
    static constexpr int kDeviceIdBase = 1 << 20;
    static constexpr int kDeviceIdSpan = 1 << 19;
    struct Press {
        Ref<Selectable> target;
        glm::vec2 pressPosition{0.0f};
    };
    void handle(const PointerEvent& event);
    void readInputDevices();
    void applyTints() const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<PointerEvent> queue_;
    std::map<int, Press> presses_;
    DrawList drawList_;
    OverlayBridge bridge_;
};

}  // namespace platform::ui
