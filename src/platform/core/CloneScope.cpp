/*
 * Keeps a per-thread stack of clone mappings, linked through outer_, in which a handle is looked
 * up while a tree is copied.
 */
#include "platform/core/CloneScope.h"

namespace platform {
namespace {
thread_local CloneScope* tCurrent = nullptr;
thread_local const std::unordered_map<ObjectHandle, ObjectHandle>* tMapping = nullptr;
}  // namespace

CloneScope::CloneScope(const std::unordered_map<ObjectHandle, ObjectHandle>& mapping)
    : mapping_(&mapping), outer_(tCurrent) {
    tCurrent = this;
    tMapping = mapping_;
}

CloneScope::~CloneScope() {
    // Scopes must end in reverse order of creation, or a finished mapping could become current.
    tCurrent = outer_;
    tMapping = outer_ ? outer_->mapping_ : nullptr;
}

ObjectHandle CloneScope::remap(ObjectHandle h) {
    if (tMapping == nullptr || h.isNull()) return h;
    auto it = tMapping->find(h);
    return it == tMapping->end() ? h : it->second;
}

}  // namespace platform
