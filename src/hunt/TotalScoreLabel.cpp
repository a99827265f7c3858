/*
 * The label is built empty and onStart fills it once, so points added later do not appear in it.
 */
#include "hunt/TotalScoreLabel.h"

#include <cstdio>

#include "hunt/HuntPanels.h"
#include "hunt/ScoreSystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void TotalScoreLabel::onStart() {
    platform::ui::Text* text = label.get();
    if (!text) return;
    // Without a score system the line reads "Total score: 0".
    const float total = ScoreSystem::instance.get() ? ScoreSystem::instance->GetTotalScore() : 0.0f;
    // The caption takes 13 characters, which leaves 34 for the number before snprintf cuts the
    // line.
    char line[48];
    std::snprintf(line, sizeof line, "Total score: %.0f", static_cast<double>(total));
    text->setText(line);
}

TotalScoreLabel* TotalScoreLabel::build(platform::Engine& engine, platform::GameObject& parent,
                                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize) {
    platform::GameObject* o =
        HuntPanels::label(engine, parent, "TotalScore", "", anchor, position, size, fontSize);
    auto* text = o->getComponent<platform::ui::Text>();
    text->alignment = platform::ui::TextAlignment::MiddleCenter;
    auto* shown = o->addComponent<TotalScoreLabel>();
    // Set before onStart runs, which would otherwise find no label and write nothing.
    shown->label = text;
    return shown;
}
