// Keyboard, pointer and game-controller state for game code: keys held and
// pressed this frame, the pointer and its movement ("Mouse X", "Mouse Y"),
// and named axes. The window layer feeds it before each frame; tests and
// scenarios may feed it too. Per-frame edges clear after the frame.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

enum class Key {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Enter,
    Escape,
    Tab,
    Shift,
    C,
    G,
    P,
    R,
    F11,
    PrintScreen,
    Count
};

class Input : public EngineSystem {
public:
    // The engine's input; added to the engine on first use.
    static Input& of(Engine& engine);

    void setKey(Key key, bool down);
    bool held(Key key) const { return state(key).held; }
    // Went down / up during the current frame.
    bool pressed(Key key) const { return state(key).pressed; }
    bool released(Key key) const { return state(key).released; }

    // The pointer (mouse or first finger) in screen pixels, and its movement.
    void pointerMoved(glm::vec2 screen, glm::vec2 delta, float screenHeight);
    glm::vec2 pointer() const { return pointer_; }

    // "Mouse X" / "Mouse Y": pointer movement this frame, a tenth of a pixel
    // of a 1080-line screen per unit (the same drag turns the same amount on
    // any screen). "Horizontal" / "Vertical": arrow keys and WASD, -1..1.
    // Unknown names read 0.
    float axis(std::string_view name) const;

    // Lets go of every key (focus lost).
    void releaseAll();
    void lateFrame() override;

private:
    struct KeyState {
        bool held = false, pressed = false, released = false;
    };
    const KeyState& state(Key k) const { return keys_[size_t(k)]; }
    std::array<KeyState, size_t(Key::Count)> keys_{};
    glm::vec2 pointer_{0.0f};
    glm::vec2 motion_{0.0f};  // in 1080-line pixels this frame
};

}  // namespace platform
