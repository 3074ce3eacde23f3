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
    // Where the game's frame sits in the drawable area (it may be drawn at
    // another resolution and scaled): pointers reach the game in frame pixels.
    void setFrameView(glm::vec2 origin, glm::vec2 scale, float frameHeight) {
        frameOrigin_ = origin, frameScale_ = scale, frameHeight_ = frameHeight;
    }

    Action handle(const SDL_Event& event);
    // Lets go of everything held (focus lost).
    void releaseAll();

private:
    void key(int scancode, bool down, bool repeat);
    void padButton(int button, bool down);
    void padAxis(int axis, float value);
    // An advertisement card on screen takes the back key (see LocalAdService::back).
    bool backTakenByCard();
    int fingerPointer(long long finger);
    // Drawable pixels to frame pixels.
    glm::vec2 toFrame(glm::vec2 drawable) const { return (drawable - frameOrigin_) * frameScale_; }

    Engine* engine_;
    glm::vec2 pixelScale_{1.0f};
    glm::vec2 drawable_{1280.0f, 720.0f};
    glm::vec2 frameOrigin_{0.0f};
    glm::vec2 frameScale_{1.0f};
    float frameHeight_ = 720.0f;
    glm::vec2 lastPointer_{0.0f};
    std::map<long long, int> fingers_;
    std::map<int, _SDL_GameController*> pads_;
};

}  // namespace platform
