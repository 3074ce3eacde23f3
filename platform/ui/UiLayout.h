// Places every shown user-interface element on the screen: walks the active
// canvases (lowest sort order first) depth-first in tree order, which is also
// the drawing order. Needs no graphics; the renderer and the input share it.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Engine;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    // From the element's own coordinates (canvas units, origin at its pivot)
    // to screen pixels.
    glm::mat3 toScreen{1.0f};
    // The element's rectangle in its own coordinates.
    glm::vec2 min{0.0f}, max{0.0f};
    // Colour multiplied into it by button states of it and its parents.
    glm::vec4 tint{1.0f};
    // Screen pixels per canvas unit along its own axes (text sizes).
    float scale = 1.0f;
    // Index of the node's canvas in drawing order.
    int canvas = 0;
};

class UiLayout {
public:
    static std::vector<UiNode> build(const Engine& engine, glm::vec2 screen);

    static glm::vec2 toScreen(const UiNode& n, glm::vec2 local);
    // The screen point in the element's rectangle as 0..1 from its top-left.
    static glm::vec2 normalized(const UiNode& n, glm::vec2 screen);
    static bool contains(const UiNode& n, glm::vec2 screen);
    static glm::vec2 pivotScreen(const UiNode& n) { return toScreen(n, glm::vec2(0.0f)); }
    static glm::vec2 centreScreen(const UiNode& n) { return toScreen(n, (n.min + n.max) * 0.5f); }
};

}  // namespace platform
