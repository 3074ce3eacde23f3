// Builders for the game's user-interface look: placed elements, pictures,
// outlined labels, round icon buttons with a soft shadow, lit pill buttons
// and dark info pills with an icon and a value. Sizes and positions are in
// canvas units (1920 x 1080 reference); see UiRect for the coordinates.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace platform {

class Engine;
class GameObject;
class Image;
class Text;

class UiKit {
public:
    // The palette buttons and pills use.
    static constexpr glm::vec4 kOrange{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr glm::vec4 kBlue{0.2f, 0.55f, 0.95f, 1.0f};
    static constexpr glm::vec4 kGreen{0.25f, 0.78f, 0.3f, 1.0f};
    static constexpr glm::vec4 kRed{0.92f, 0.26f, 0.22f, 1.0f};
    static constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.5f, 1.0f};
    static constexpr glm::vec4 kDark{0.05f, 0.07f, 0.1f, 0.6f};

    // An element anchored at `anchor` with its pivot there too, offset by `pos`.
    static GameObject& element(Engine& e, GameObject& parent, const std::string& name,
                               glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
    // An element filling its parent (inset by `inset` on each side).
    static GameObject& fill(Engine& e, GameObject& parent, const std::string& name,
                            glm::vec2 inset = glm::vec2(0.0f));
    static Image& image(GameObject& o, const std::string& sprite, glm::vec4 color,
                        bool catchesPointer = true);
    // Text with a dark outline and drop shadow on `o` itself.
    static Text& text(GameObject& o, const std::string& text, float size,
                      glm::vec4 color = glm::vec4(1.0f));
    // White text with a dark outline and drop shadow, filling `parent`.
    static Text& label(Engine& e, GameObject& parent, const std::string& text, float size,
                       glm::vec4 color = glm::vec4(1.0f));
    // A round button with an icon and a soft shadow under it.
    static GameObject& roundButton(Engine& e, GameObject& parent, const std::string& name,
                                   glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 color,
                                   const std::string& icon);
    // A rounded, lit button with a label.
    static GameObject& pillButton(Engine& e, GameObject& parent, const std::string& name,
                                  glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                                  const std::string& text, float fontSize);
    // A dark rounded panel with an icon on the left and a value beside it;
    // the value's Text is on the child named "value".
    static GameObject& infoPill(Engine& e, GameObject& parent, const std::string& name,
                                glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                                const std::string& icon, glm::vec4 iconColor,
                                const std::string& text);
};

}  // namespace platform
