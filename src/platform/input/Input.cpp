/*
 * Answers static input queries by looking up the current engine's InputSystem on each call and
 * passing the question on; nothing is cached here. The first query of a frame may therefore run
 * that frame's roll inside the InputSystem, and later ones read the settled result. Without a
 * system the answers fall back to zero, false or an empty list, so callers need no null check.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace platform::input {
namespace {
// Has static storage because touches() and pointers() hand it out by reference when there is no
// system.
const std::vector<Touch> kNoTouches;
}  // namespace

float Input::getAxis(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s ? s->axis(name) : 0.0f;
}

bool Input::getButton(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->button(name);
}

bool Input::getButtonDown(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->buttonDown(name);
}

bool Input::getButtonUp(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->buttonUp(name);
}

bool Input::getKey(Key key) {
    const InputSystem* s = InputSystem::current();
    return s && s->key(key);
}

bool Input::getKeyDown(Key key) {
    const InputSystem* s = InputSystem::current();
    return s && s->keyDown(key);
}

bool Input::getKeyUp(Key key) {
    const InputSystem* s = InputSystem::current();
    return s && s->keyUp(key);
}

bool Input::anyKey() {
    const InputSystem* s = InputSystem::current();
    return s && s->anyKey();
}

bool Input::pressedOffUi() {
    const InputSystem* s = InputSystem::current();
    return s && s->pressedOffUi();
}

bool Input::anyKeyDown() {
    const InputSystem* s = InputSystem::current();
    return s && s->anyKeyDown();
}

glm::vec2 Input::mousePosition() {
    const InputSystem* s = InputSystem::current();
    return s ? s->mousePosition() : glm::vec2(0.0f);
}

bool Input::getMouseButton(int button) {
    const InputSystem* s = InputSystem::current();
    return s && s->mouseButton(button);
}

bool Input::getMouseButtonDown(int button) {
    const InputSystem* s = InputSystem::current();
    return s && s->mouseButtonDown(button);
}

bool Input::getMouseButtonUp(int button) {
    const InputSystem* s = InputSystem::current();
    return s && s->mouseButtonUp(button);
}

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::getTouch(int index) {
    const std::vector<Touch>& all = touches();
    // The size is cast to int to keep the comparison signed: index -1 fails the first test and is
    // never turned into a huge unsigned index.
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(index)]
                                                              : Touch{};
}

// Both branches name an existing vector, so no copy is made. A later roll rewrites the system's
// vector, so copy the list to keep it across frames.
const std::vector<Touch>& Input::touches() {
    const InputSystem* s = InputSystem::current();
    return s ? s->touches() : kNoTouches;
}

const std::vector<Touch>& Input::pointers() {
    const InputSystem* s = InputSystem::current();
    return s ? s->pointers() : kNoTouches;
}

}  // namespace platform::input
