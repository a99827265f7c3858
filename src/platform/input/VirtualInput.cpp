/*
 * Collects one frame's held buttons and axis values by name, so that sources can be merged and
 * read back; a name that was not written reads as not held or 0.
 */
#include "platform/input/VirtualInput.h"

#include <algorithm>

namespace platform::input {

void VirtualInput::hold(std::string_view button) {
    // The maps compare with std::less<>, so a string_view is looked up without building a string;
    // only a new name needs one.
    auto it = buttons_.find(button);
    if (it == buttons_.end()) {
        buttons_.emplace(std::string(button), true);
    } else {
        it->second = true;
    }
}

void VirtualInput::add(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) {
        axes_.emplace(std::string(axis), value);
    } else {
        it->second += value;
    }
}

void VirtualInput::merge(const VirtualInput& other) {
    for (const auto& [name, held] : other.buttons_) {
        if (held) hold(name);
    }
    for (const auto& [name, value] : other.axes_) add(name, value);
}

void VirtualInput::clear() {
    buttons_.clear();
    axes_.clear();
}

bool VirtualInput::held(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second;
}

float VirtualInput::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void VirtualInput::clamp(std::string_view name, float lo, float hi) {
    auto it = axes_.find(name);
    // Useful after merging, as 0.8 and 0.7 add up to 1.5. An absent axis stays absent, and lo must
    // not exceed hi.
    if (it != axes_.end()) it->second = std::clamp(it->second, lo, hi);
}

}  // namespace platform::input
