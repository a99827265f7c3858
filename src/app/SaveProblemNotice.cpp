#include "app/SaveProblemNotice.h"

#include <algorithm>

#include "platform/Screen.h"
#include "platform/Time.h"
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
    const float height = std::max(48.0f, static_cast<float>(platform::Screen::height()) * 0.08f);
    platform::ui::GuiStyle style;
    style.fontSize = static_cast<int>(height * 0.4f);
    style.color = {1.0f, 0.85f, 0.3f, 1.0f};
    style.alignment = platform::ui::TextAlignment::MiddleCenter;
    style.bold = true;
    style.wordWrap = true;
    platform::ui::Gui::label({width * 0.05f, height * 0.25f, width * 0.9f, height}, *text_, style);
}
