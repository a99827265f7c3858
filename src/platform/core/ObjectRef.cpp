/*
 * Turns objects into handles and resolves them afresh at each get(), so no pointer is kept; a null
 * handle or no engine gives nullptr.
 */
#include "platform/core/ObjectRef.h"

#include "platform/core/CloneScope.h"
#include "platform/core/Engine.h"

namespace platform {

ObjectRef::ObjectRef(const GameObject* object) : handle_(object ? object->handle() : ObjectHandle{}) {}

ObjectRef::ObjectRef(const ObjectRef& other) : handle_(CloneScope::remap(other.handle_)) {}

GameObject* ObjectRef::get() const {
    if (handle_.isNull()) return nullptr;
    Engine* e = Engine::currentOrNull();
    return e ? e->resolve(handle_) : nullptr;
}

}  // namespace platform
