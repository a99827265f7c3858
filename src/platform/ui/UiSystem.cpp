/*
 * Routes pointers to selectables and draws the graphics of the registered canvases. Device and
 * injected pointers share one queue, which beginFrame empties through handle. presses_ ties each
 * held pointer id to the selectable it went down on, so drags and the release go there wherever
 * the pointer has moved. Drawing and hit testing use the same drawOrder, one forwards and one
 * backwards, so what is drawn last is hit first.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {
namespace {

// Depth first, parent before children: children draw over their parent and later siblings over
// earlier ones. An inactive object hides its whole subtree.
void collect(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.getComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) out.push_back(g);
    }
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) collect(t.child(i).gameObject(), out);
}

// Climbs from the graphic to the nearest active, enabled Selectable, so a label inside a button
// leads to the button. interactable is not tested here: a disabled widget must still be found to
// block those beneath it.
Selectable* handlerFor(const Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t != nullptr; t = t->parent()) {
        for (Selectable* s : t->gameObject().getComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

bool usable(const Selectable* s) { return s != nullptr && s->isActiveAndEnabled() && s->interactable(); }

}  // namespace

UiSystem::UiSystem() {
    // Pointers are read from the input system at the start of each frame, so
    // it must roll its frame first: add it before this system.
    if (Engine* e = Engine::currentOrNull()) {
        input::InputSystem& in = e->systemOrAdd<input::InputSystem>();
        // Captures nothing and looks the system up at each call, so the callback holds no pointer
        // to a UiSystem that may be gone.
        in.setUiHitTest([](glm::vec2 p) {
            Engine* engine = Engine::currentOrNull();
            const UiSystem* ui = engine != nullptr ? engine->system<UiSystem>() : nullptr;
            return ui != nullptr && ui->selectableAt(p) != nullptr;
        });
    }
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::current() { return Engine::current().systemOrAdd<UiSystem>(); }

void UiSystem::addCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), ref), canvases_.end());
}

std::vector<Graphic*> UiSystem::drawOrder() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        // Nested canvases are skipped because collect reaches them from their root; listing them
        // too would draw them twice.
        if (c != nullptr && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    // Stable, so canvases with equal sortOrder keep the order in which they were added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Graphic*> out;
    for (const Canvas* c : roots) collect(c->gameObject(), out);
    return out;
}

Graphic* UiSystem::raycast(glm::vec2 position) const {
    const std::vector<Graphic*> order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (g->raycastTarget && g->uiRect() != nullptr && g->screenRect().contains(position)) return g;
    }
    return nullptr;
}

// Lists the usable selectables that a pointer can hit at the centre of one of their graphics. A
// widget covered at that point is left out even if its edges are free.
std::vector<UiSystem::Reachable> UiSystem::reachable() const {
    std::vector<Reachable> out;
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (Graphic* g : drawOrder()) {
        if (!g->raycastTarget || g->uiRect() == nullptr) continue;
        Selectable* s = handlerFor(*g);
        if (!usable(s)) continue;
        const auto same = [s](const Reachable& r) { return r.selectable == s; };
        // A selectable with several graphics is listed once, at the first one that passes.
        if (std::any_of(out.begin(), out.end(), same)) continue;
        const Rect rect = g->screenRect();
        const glm::vec2 centre = rect.center();
        if (!screen.contains(centre) || selectableAt(centre) != s) continue;
        out.push_back({s, centre, rect});
    }
    return out;
}

Selectable* UiSystem::selectableAt(glm::vec2 position) const {
    const Graphic* g = raycast(position);
    return g != nullptr ? handlerFor(*g) : nullptr;
}

void UiSystem::injectPointer(int pointerId, PointerPhase phase, glm::vec2 position) {
    // pressPosition is a placeholder here: handle replaces it with the recorded one for moves and
    // releases.
    queue_.push_back(PointerEvent{pointerId, phase, position, position});
}

// Both events wait in the queue for the next processPointers, which presses and releases in one
// pass.
void UiSystem::tap(glm::vec2 position) {
    injectPointer(0, PointerPhase::Began, position);
    injectPointer(0, PointerPhase::Ended, position);
}

void UiSystem::beginFrame(Engine&) {
    // Devices are read first so that their events are handled this frame, and tints come last so
    // that they show the resulting pressed state.
    readInputDevices();
    processPointers();
    applyTints();
}

void UiSystem::processPointers() {
    std::vector<PointerEvent> events;
    // Swapped out before the loop: a handler that injects pointers fills the new queue, which
    // waits for the next pass, and does not disturb this iteration.
    events.swap(queue_);
    for (const PointerEvent& e : events) handle(e);
}

void UiSystem::readInputDevices() {
    const input::InputSystem* in = input::InputSystem::current();
    if (in == nullptr) return;
    std::vector<int> seen;
    for (const input::Touch& t : in->pointers()) {
        // Device pointers live in their own id range next to injected ones.
        const int id = kDeviceIdBase + t.id;
        seen.push_back(id);
        switch (t.phase) {
            case input::TouchPhase::Began:
                queue_.push_back(PointerEvent{id, PointerPhase::Began, t.position, t.position});
                break;
            case input::TouchPhase::Moved:
                queue_.push_back(PointerEvent{id, PointerPhase::Moved, t.position, t.position});
                break;
            case input::TouchPhase::Stationary:
                // Needs no event, but its id is already in seen, which keeps the held pointer from
                // being cancelled below.
                break;
            case input::TouchPhase::Ended:
                queue_.push_back(PointerEvent{id, PointerPhase::Ended, t.position, t.position});
                break;
        }
    }
    // A device pointer that vanished without ending is cancelled.
    for (const auto& [id, press] : presses_) {
        // Restricted to device ids: an injected press does not appear among the input system's
        // pointers and would be cancelled at once.
        if (id >= kDeviceIdBase - kDeviceIdSpan && id < kDeviceIdBase + kDeviceIdSpan &&
            std::find(seen.begin(), seen.end(), id) == seen.end()) {
            // Queued instead of handled here, because handling it would erase from presses_ during
            // the loop.
            queue_.push_back(
                PointerEvent{id, PointerPhase::Cancelled, press.pressPosition, press.pressPosition});
        }
    }
}

void UiSystem::handle(const PointerEvent& event) {
    PointerEvent e = event;
    auto found = presses_.find(e.pointerId);
    switch (e.phase) {
        case PointerPhase::Began: {
            // A second Began for a held id drops the old press: its target loses the pressed state
            // but gets no pointerUp.
            if (found != presses_.end()) {
                if (Selectable* old = found->second.target.get()) old->setPressed(false);
                presses_.erase(found);
            }
            Selectable* target = selectableAt(e.position);
            // Recorded even without a usable target. The target is fixed here, so a pointer that
            // went down on empty space and slides onto a button does not press it.
            presses_[e.pointerId] = Press{Ref<Selectable>(usable(target) ? target : nullptr), e.position};
            if (usable(target)) {
                target->setPressed(true);
                target->pointerDown(e);
            }
            break;
        }
        case PointerPhase::Moved:
            if (found != presses_.end()) {
                e.pressPosition = found->second.pressPosition;
                Selectable* target = found->second.target.get();
                // Checked on each move, as the widget may have been disabled or destroyed since
                // the press.
                if (usable(target)) target->pointerDrag(e);
            }
            break;
        case PointerPhase::Ended:
        case PointerPhase::Cancelled:
            if (found != presses_.end()) {
                e.pressPosition = found->second.pressPosition;
                Selectable* target = found->second.target.get();
                // Erased before pointerUp runs, since a handler may change presses_ and invalidate
                // the iterator. What is still needed has been copied out above.
                presses_.erase(found);
                if (target != nullptr) {
                    // Cleared even if the target is no longer usable, or it would look held once
                    // enabled again.
                    target->setPressed(false);
                    if (usable(target)) {
                        // A cancelled pointer reports inside as false, so a Toggle does not flip.
                        const bool inside =
                            e.phase == PointerPhase::Ended && selectableAt(e.position) == target;
                        target->pointerUp(e, inside);
                    }
                }
            }
            break;
    }
}

void UiSystem::applyTints() const {
    for (const Ref<Canvas>& ref : canvases_) {
        const Canvas* c = ref.get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        for (Selectable* s : c->gameObject().getComponentsInChildren<Selectable>()) {
            if (Graphic* g = s->graphic()) g->setTint(s->currentTint());
        }
    }
}

void UiSystem::buildDrawList() {
    // Repeated after beginFrame so that a later change, such as setInteractable, already shows in
    // this frame's quads.
    applyTints();
    drawList_.clear();
    for (const Graphic* g : drawOrder()) g->draw(drawList_);
}

void UiSystem::render(Engine& engine) {
    buildDrawList();
    Gui::beginPass();
    render::Overlay2D& overlay = engine.systemOrAdd<render::Overlay2D>();
    bridge_.collect(overlay);
    bridge_.submit(drawList_, overlay);
}

// Lays the text out as a single plain run, so markup in a label appears as typed.
void UiSystem::drawLabel(const Gui::Label& label) {
    TextLayout::Style style;
    style.size = static_cast<float>(label.style.fontSize);
    style.color = label.style.color;
    style.bold = label.style.bold;
    style.alignment = label.style.alignment;
    style.wrap = label.style.wordWrap;
    DrawList glyphs;
    TextLayout::draw(TextLayout::layout({TextRun{label.text, {}, {}, false}}, label.rect, style), glyphs);
    // The label is kept in drawList_ but submitted from its own list, because submitting drawList_
    // would send its earlier quads as well.
    drawList_.append(glyphs);
    if (Engine* engine = Engine::currentOrNull())
        bridge_.submit(glyphs, engine->systemOrAdd<render::Overlay2D>());
}

void UiSystem::sceneUnloaded(Engine&) {
    // Presses end without pointerUp, so no widget acts on an unload. A pointer still held
    // afterwards has no press, and its moves are ignored until it begins again.
    for (auto& [id, press] : presses_) {
        if (Selectable* s = press.target.get()) s->setPressed(false);
    }
    presses_.clear();
    queue_.clear();
}

}  // namespace platform::ui
