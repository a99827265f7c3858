#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

// Small builders for widget trees in tests.
namespace uitest {

inline platform::GameObject* canvas(platform::Engine& engine, int sortOrder = 0, float match = 0.5f) {
    platform::GameObject* o = engine.createObject("Canvas");
    auto* c = o->addComponent<platform::ui::Canvas>();
    c->sortOrder = sortOrder;
    c->matchWidthOrHeight = match;
    o->addComponent<platform::ui::UiRect>();
    return o;
}

// A fixed-size widget at an anchor of its parent (pivot at the anchor).
inline platform::GameObject* placed(platform::Engine& engine, platform::GameObject* parent,
                                    const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size) {
    platform::GameObject* o = engine.createObject(name, parent);
    o->addComponent<platform::ui::UiRect>()->place(anchor, position, size);
    return o;
}

// A widget covering the anchor box [min, max] of its parent.
inline platform::GameObject* spanning(platform::Engine& engine, platform::GameObject* parent,
                                      const std::string& name, glm::vec2 min, glm::vec2 max) {
    platform::GameObject* o = engine.createObject(name, parent);
    auto* r = o->addComponent<platform::ui::UiRect>();
    r->anchorMin = min;
    r->anchorMax = max;
    r->sizeDelta = {0.0f, 0.0f};
    return o;
}

inline platform::ui::UiSystem& ui(platform::Engine& engine) {
    return engine.systemOrAdd<platform::ui::UiSystem>();
}

}  // namespace uitest
