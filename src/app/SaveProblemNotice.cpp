#include "app/SaveProblemNotice.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Gui.h"

void SaveProblemNotice::onFrame() {
    const double now = platform::Time::realtimeSinceStartup();
    if (!said_) {
        if (auto problem = platform::Prefs::saveProblem()) {
            said_ = true;
            until_ = now + kShownSeconds;
            text_ = "Progress cannot be saved: " + *problem + ". The game goes on and keeps trying.";
        }
    }
    if (text_ && now >= until_) text_.reset();
}

void SaveProblemNotice::onGui() {
    if (!text_) return;
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    // Below the heads-up display's top row (rounds, kills, coins) and clear of
    // the buttons at the sides, in two lines.
    const float band = std::max(56.0f, height * 0.1f);
    const platform::ui::Rect rect{width * 0.18f, height * 0.2f, width * 0.64f, band};
    platform::ui::GuiStyle style;
    style.fontSize = static_cast<int>(band * 0.3f);
    style.alignment = platform::ui::TextAlignment::MiddleCenter;
    style.bold = true;
    style.wordWrap = true;
    // A dark copy just behind keeps it readable over sky, snow and buttons.
    style.color = {0.0f, 0.0f, 0.0f, 0.85f};
    const float offset = std::max(1.0f, band * 0.04f);
    platform::ui::Gui::label({rect.x + offset, rect.y + offset, rect.width, rect.height}, *text_, style);
    style.color = {1.0f, 0.85f, 0.3f, 1.0f};
    platform::ui::Gui::label(rect, *text_, style);
}
