/*
 * Computes screen rectangles from anchors, pivot and offsets. screenRect recurses up through the
 * ancestors' rectangles, and nothing is cached, so a moved parent shows in the next call.
 */
#include "platform/ui/UiRect.h"

#include "platform/ui/Canvas.h"

namespace platform::ui {

void UiRect::stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void UiRect::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Canvas* UiRect::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

float UiRect::scaleFactor() const {
    // The root canvas decides the scale of its whole tree.
    Canvas* root = nullptr;
    // Does not stop at the first Canvas: later finds overwrite earlier ones, leaving the
    // outermost.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
    }
    return root != nullptr ? root->scaleFactor() : 1.0f;
}

Rect UiRect::screenRect() const {
    // Ends the recursion: the root canvas ignores its own anchors and offsets.
    if (Canvas* own = gameObject().getComponent<Canvas>(); own != nullptr && own->isRootCanvas()) {
        return own->screenRect();
    }
    Rect parent{};
    bool found = false;
    for (const Transform* t = transform().parent(); t != nullptr && !found; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // Tested before Canvas, so a nested canvas that has a UiRect passes on its placed
        // rectangle.
        if (const UiRect* r = o.getComponent<UiRect>()) {
            parent = r->screenRect();
            found = true;
        } else if (const Canvas* c = o.getComponent<Canvas>()) {
            parent = c->screenRect();
            found = true;
        }
    }
    if (!found) parent = Canvas().screenRect();

    const float scale = scaleFactor();
    const glm::vec2 parentSize = parent.size();
    // For a parent of 800 x 600 at the origin and scale 2, place({1, 1}, {-10, -10}, {100, 50})
    // gives size 200 x 100, pivot point (780, 580) and min (580, 480).
    const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta * scale;
    const glm::vec2 anchorPoint = parent.min() + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
    const glm::vec2 pivotPoint = anchorPoint + anchoredPosition * scale;
    const glm::vec2 min = pivotPoint - pivot * size;
    return Rect{min.x, min.y, size.x, size.y};
}

}  // namespace platform::ui
