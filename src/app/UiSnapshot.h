#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

// What a player sees of the widgets at this moment: every drawn graphic of
// the running scene's canvases, in draw order, with its object's name, its
// text (a label's own, or for another graphic the text of its first label
// child, such as a button's caption), its rectangle in screen pixels and
// whether a tap at its centre would now reach a usable button, toggle or
// slider it belongs to (nothing drawn over it, interactable).
struct UiWidget {
    std::string name;
    std::string text;
    platform::ui::Rect rect;
    bool usable = false;
};

class UiSnapshot {
public:
    static std::vector<UiWidget> take();
    // One JSON object per line:
    // {"name":"PlayButton","text":"PLAY","x":440,"y":302,"w":400,"h":116,"usable":true}
    static std::string toJsonLines(const std::vector<UiWidget>& widgets);
    // Writes take() to file; false when it cannot.
    static bool write(const std::filesystem::path& file);
};
