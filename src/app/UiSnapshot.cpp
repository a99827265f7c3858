/*
 * Lists the drawn widgets with their text, place and usability, and writes them out as lines of
 * JSON. take walks the UI system's draw order, using textOf for the caption and ownerOf for the
 * control a graphic belongs to; write passes that list through toJsonLines into a file.
 */
#include "app/UiSnapshot.h"

#include <cstdio>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/JsonText.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using platform::GameObject;

namespace {

// Only direct children are searched, and inactive ones are skipped. The first active child with a
// label decides, even if its text is empty.
std::string textOf(const platform::ui::Graphic& graphic) {
    if (const auto* text = dynamic_cast<const platform::ui::Text*>(&graphic)) return text->text();
    const platform::Transform& t = graphic.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.child(i).gameObject();
        if (!child.activeInHierarchy()) continue;
        if (const auto* text = child.getComponent<platform::ui::Text>()) return text->text();
    }
    return {};
}

// The climb starts at the graphic itself, so a button's background and its caption both find the
// button; the nearest control wins.
platform::ui::Selectable* ownerOf(const platform::ui::Graphic& graphic) {
    for (const platform::Transform* t = &graphic.transform(); t; t = t->parent()) {
        if (auto* s = t->gameObject().getComponent<platform::ui::Selectable>()) return s;
    }
    return nullptr;
}

}  // namespace

std::vector<UiWidget> UiSnapshot::take() {
    std::vector<UiWidget> out;
    const platform::ui::UiSystem& ui = platform::ui::UiSystem::current();
    for (const platform::ui::Graphic* g : ui.drawOrder()) {
        if (!g->uiRect()) continue;
        UiWidget w;
        w.name = g->gameObject().name();
        w.text = textOf(*g);
        w.rect = g->screenRect();
        const platform::ui::Selectable* owner = ownerOf(*g);
        // For x 440, y 302, width 400 and height 116 the centre is (640, 360).
        const glm::vec2 centre{w.rect.x + w.rect.width * 0.5f, w.rect.y + w.rect.height * 0.5f};
        // The hit test must return this very owner: another control found at the centre makes the
        // widget unusable, as does a graphic with no owner.
        w.usable =
            owner && owner->isActiveAndEnabled() && owner->interactable() && ui.selectableAt(centre) == owner;
        out.push_back(std::move(w));
    }
    return out;
}

std::string UiSnapshot::toJsonLines(const std::vector<UiWidget>& widgets) {
    std::string out;
    for (const UiWidget& w : widgets) {
        out += "{\"name\":";
        platform::appendJsonString(out, w.name);
        out += ",\"text\":";
        platform::appendJsonString(out, w.text);
        char numbers[160];
        std::snprintf(numbers, sizeof numbers,
                      ",\"x\":%.0f,\"y\":%.0f,\"w\":%.0f,\"h\":%.0f,\"usable\":%s}\n", w.rect.x, w.rect.y,
                      w.rect.width, w.rect.height, w.usable ? "true" : "false");
        out += numbers;
    }
    return out;
}

bool UiSnapshot::write(const std::filesystem::path& file) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream) stream << toJsonLines(take());
    return static_cast<bool>(stream);
}
