/*
 * Builds the card's objects once and hands the value labels to the ShotReportCard that later fills
 * them. That component sits on the holder, one level above the card, so hiding the card never
 * deactivates the object whose onFrame times it.
 */
#include "hunt/ShotReportPanel.h"

#include "hunt/HuntPanels.h"
#include "hunt/ShotReportCard.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using platform::GameObject;
using platform::ui::Text;
using platform::ui::TextAlignment;

namespace {

constexpr glm::vec2 kSize{264.0f, 218.0f};
constexpr glm::vec4 kCardColour{0.04f, 0.05f, 0.05f, 0.82f};
constexpr glm::vec4 kTitleColour{0.95f, 0.72f, 0.25f, 1.0f};
constexpr glm::vec4 kCaptionColour{0.72f, 0.76f, 0.72f, 1.0f};

// Takes y before x, the reverse of the {x, y} position it passes on.
Text* text(platform::Engine& engine, GameObject& card, const char* name, const char* shown, float y, float x,
           float width, int size, TextAlignment alignment, glm::vec4 colour) {
    Text* t = HuntPanels::label(engine, card, name, shown, {0.0f, 0.0f}, {x, y}, {width, 40.0f}, size)
                  ->getComponent<Text>();
    t->alignment = alignment;
    t->color = colour;
    return t;
}

}  // namespace

ShotReportCard* ShotReportPanel::build(platform::Engine& engine, GameObject& canvas) {
    GameObject* holder = engine.createObject("ShotReport", &canvas);
    holder->addComponent<platform::ui::UiRect>()->stretch();
    auto* report = holder->addComponent<ShotReportCard>();

    GameObject* card = engine.createObject("ShotReportCard", holder);
    card->addComponent<platform::ui::UiRect>()->place({0.0f, 0.5f}, {16.0f, 0.0f}, kSize);
    card->addComponent<platform::ui::Image>(kCardColour)->raycastTarget = false;
    text(engine, *card, "Title", "SHOT REPORT", 12, 16, 232, 26, TextAlignment::MiddleLeft, kTitleColour)
        ->bold = true;
    const char* captions[] = {"Zone", "Distance", "Points", "Total"};
    // Same order as captions: the row number picks both the caption and the reference that
    // receives its value label.
    platform::Ref<Text>* values[] = {&report->zoneText, &report->distanceText, &report->pointsText,
                                     &report->totalText};
    for (int row = 0; row < 4; ++row) {
        // The rows lie at 58, 96, 134 and 172; the last offset plus the 40-unit box makes 212,
        // under the card's height of 218.
        const float y = 58.0f + 38.0f * static_cast<float>(row);
        // The caption's box runs from 16 to 136 and the value's starts at 116, so only their
        // opposite alignments keep the two texts apart.
        text(engine, *card, captions[row], captions[row], y, 16, 120, 24, TextAlignment::MiddleLeft,
             kCaptionColour);
        *values[row] =
            text(engine, *card, "Value", "", y, 116, 132, 28, TextAlignment::MiddleRight, {1, 1, 1, 1});
    }
    report->card = card;
    card->setActive(false);
    return report;
}
