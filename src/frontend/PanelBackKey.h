#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// Escape backs out of one panel: the first step, in the order they were
// added, whose panel is showing gets its back operation. Add the innermost
// panels first. At most one step per press.
class PanelBackKey : public platform::ComponentOf<PanelBackKey> {
public:
    struct Step {
        platform::ObjectRef panel;
        std::function<void()> back;
    };
    std::vector<Step> steps;

    void add(platform::ObjectRef panel, std::function<void()> back);
    // The back operation of the innermost panel showing; false when none shows.
    bool backOut() const;

    void onFrame() override;
};
