// Turns SDL events into the engine's inputs: mouse and fingers into UI
// pointers, keys and game-controller buttons and sticks into driving inputs,
// menu focus moves and the Input state. Window events come back to the loop
// as actions.
#pragma once

#include <glm/glm.hpp>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Engine;

class SdlInput {
public:
    enum class Action { None, Quit, FocusLost, FocusGained, Resized, Screenshot, ToggleFullscreen };

    explicit SdlInput(Engine& engine);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window points to drawable pixels (they differ on high-density screens).
    void setPixelScale(glm::vec2 scale) { pixelScale_ = scale; }
    void setDrawableSize(glm::vec2 size) { drawable_ = size; }

    Action handle(const SDL_Event& event);
    // Lets go of everything held (focus lost).
    void releaseAll();

private:
    void key(int scancode, bool down, bool repeat);
    void padButton(int button, bool down);
    void padAxis(int axis, float value);
    int fingerPointer(long long finger);

    Engine* engine_;
    glm::vec2 pixelScale_{1.0f};
    glm::vec2 drawable_{1280.0f, 720.0f};
    glm::vec2 lastPointer_{0.0f};
    std::map<long long, int> fingers_;
    std::map<int, _SDL_GameController*> pads_;
};

}  // namespace platform
