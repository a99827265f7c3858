/*
 * Keeps the labels of the current GUI pass in one static list. A new label is stored first, then
 * handed to the UiSystem if there is a current engine, so labels can be recorded and read back
 * without one.
 */
#include "platform/ui/Gui.h"

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {
namespace {
std::vector<Gui::Label>& store() {
    static std::vector<Gui::Label> labels;
    return labels;
}
const StaticState::Registration kReset(&Gui::reset);
}  // namespace

void Gui::label(const Rect& rect, std::string text, const GuiStyle& style) {
    store().push_back(Label{rect, std::move(text), style});
    // The UiSystem opens every pass and draws the label.
    if (Engine* e = Engine::currentOrNull()) e->systemOrAdd<UiSystem>().drawLabel(store().back());
}

const std::vector<Gui::Label>& Gui::labels() { return store(); }

void Gui::beginPass() { store().clear(); }

void Gui::reset() { store().clear(); }

}  // namespace platform::ui
