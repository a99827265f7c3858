/*
 * Types a message into a label one character at a time, starting afresh from message1 on each
 * enabling.
 */
#include "frontend/AutoType.h"

#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

void AutoType::onEnable() {
    message = message1;
    if (platform::ui::Text* label = guiText.get()) label->setText("");
    // A routine still running from an earlier enabling would append its letters to the same label,
    // so it stops first.
    stopRoutine("TypeText");
    startRoutine(TypeText(), "TypeText");
}

platform::Routine AutoType::TypeText() {
    co_await platform::wait(StartTime);
    // Letter by letter: a character of several bytes goes in whole.
    for (std::size_t i = 0; i < message.size();) {
        const std::size_t from = i;
        platform::ui::utf8::next(message, i);
        if (platform::ui::Text* label = guiText.get())
            label->setText(label->text() + message.substr(from, i - from));
        co_await platform::nextFrame();
        co_await platform::wait(letterPause);
    }
}
