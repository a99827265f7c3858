#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::input {

// Virtual buttons held and axis values of one frame, as one source sees them.
// Sources are combined by holding a button when any source holds it and by
// adding axis values.
class VirtualInput {
public:
    void hold(std::string_view button);
    void add(std::string_view axis, float value);
    void merge(const VirtualInput& other);
    void clear();

    bool held(std::string_view button) const;
    float axis(std::string_view name) const;
    // Clamps an axis to [lo, hi] when present.
    void clamp(std::string_view name, float lo, float hi);

    const std::map<std::string, bool, std::less<>>& buttons() const { return buttons_; }
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }

private:
    std::map<std::string, bool, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace platform::input
