#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::ui {
class Slider;
class Text;
class Toggle;
}  // namespace platform::ui

namespace scenes {

// The menus' widgets in one look: dark translucent cards, amber primary
// buttons, light secondary ones, centred captions. Positions and sizes are
// reference pixels of a 1280 x 720 canvas (see platform::ui::UiRect::place).
class MenuWidgets {
public:
    static constexpr glm::vec4 kShade{0.02f, 0.04f, 0.03f, 0.72f};
    static constexpr glm::vec4 kCard{0.07f, 0.1f, 0.08f, 0.94f};
    static constexpr glm::vec4 kPrimary{0.9f, 0.62f, 0.16f, 1.0f};
    static constexpr glm::vec4 kSecondary{0.86f, 0.84f, 0.78f, 1.0f};
    static constexpr glm::vec4 kDanger{0.78f, 0.26f, 0.2f, 1.0f};
    static constexpr glm::vec4 kInk{0.08f, 0.08f, 0.07f, 1.0f};
    static constexpr glm::vec4 kPaper{0.97f, 0.95f, 0.9f, 1.0f};

    // A root canvas drawn in sortOrder.
    static platform::GameObject* canvas(platform::Engine& engine, const std::string& name, int sortOrder);
    // Fills its parent with colour.
    static platform::GameObject* cover(platform::Engine& engine, platform::GameObject& parent,
                                       const std::string& name, glm::vec4 colour);
    // A coloured rectangle at anchor.
    static platform::GameObject* card(platform::Engine& engine, platform::GameObject& parent,
                                      const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                      glm::vec2 size, glm::vec4 colour);
    // A centred label.
    static platform::ui::Text* label(platform::Engine& engine, platform::GameObject& parent,
                                     const std::string& name, const std::string& text, glm::vec2 anchor,
                                     glm::vec2 position, glm::vec2 size, int fontSize,
                                     glm::vec4 colour = kPaper);
    // A button with a centred caption (its child "Caption").
    static platform::GameObject* button(platform::Engine& engine, platform::GameObject& parent,
                                        const std::string& name, const std::string& caption, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size, std::function<void()> onClick,
                                        glm::vec4 colour = kPrimary, int fontSize = 34);
    // An off toggle: a tile with a caption whose frame lights while it is on.
    static platform::ui::Toggle* toggle(platform::Engine& engine, platform::GameObject& parent,
                                        const std::string& name, const std::string& caption, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size, glm::vec4 colour);
    // A horizontal slider with its fill and handle.
    static platform::ui::Slider* slider(platform::Engine& engine, platform::GameObject& parent,
                                        const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size);
    // A padlock drawn from rectangles, size x size.
    static platform::GameObject* padlock(platform::Engine& engine, platform::GameObject& parent,
                                         const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                         float size);
};

}  // namespace scenes
