#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

// "Total score: N": the running total of the shot reports, kept by
// ScoreSystem, for a menu. It reads the total when it starts, so the scene's
// ScoreSystem object must be built before it (or survive from an earlier
// scene).
class TotalScoreLabel : public platform::ComponentOf<TotalScoreLabel> {
public:
    platform::Ref<platform::ui::Text> label;

    void onStart() override;

    // A centred label of the given size under parent.
    static TotalScoreLabel* build(platform::Engine& engine, platform::GameObject& parent, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size, int fontSize);
};
