/*
 * Collects reset functions in one list and runs them on request.
 */
#include "platform/core/StaticState.h"

#include <vector>

namespace platform {
namespace {
// Local to the function, so the list exists even when another file's static initialiser registers
// first.
std::vector<StaticState::ResetFn>& resets() {
    static std::vector<StaticState::ResetFn> list;
    return list;
}
}  // namespace

void StaticState::add(ResetFn fn) { resets().push_back(fn); }

void StaticState::resetAll() {
    for (ResetFn fn : resets()) fn();
}

}  // namespace platform
