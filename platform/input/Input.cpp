/*
 * Turns key reports into held states and per-frame edges, and sums pointer movement until
 * lateFrame() clears both. Held keys and the pointer position carry over to the next frame.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace platform {

Input& Input::of(Engine& engine) {
    if (auto* i = engine.system<Input>()) return *i;
    return engine.addSystem<Input>();
}

void Input::setKey(Key key, bool down) {
    KeyState& k = keys_[size_t(key)];
    // Only a change makes an edge, so a repeated "down" is ignored; a quick tap can set both flags
    // in one frame.
    if (down && !k.held) k.pressed = true;
    if (!down && k.held) k.released = true;
    k.held = down;
}

void Input::pointerMoved(glm::vec2 screen, glm::vec2 delta, float screenHeight) {
    pointer_ = screen;
    // On a 1440-line screen a move of 4 pixels counts as 3.
    motion_ += screenHeight > 0 ? delta * (1080.0f / screenHeight) : delta;
}

float Input::axis(std::string_view name) const {
    auto pair = [&](Key minus1, Key minus2, Key plus1, Key plus2) {
        // Opposite keys cancel to 0, and two keys for one direction still give 1.
        return float((held(plus1) || held(plus2)) - (held(minus1) || held(minus2)));
    };
    if (name == "Mouse X") return motion_.x * 0.1f;
    // Up the screen is positive, as pointer axes usually are.
    if (name == "Mouse Y") return -motion_.y * 0.1f;
    if (name == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    return 0.0f;
}

void Input::releaseAll() {
    // Going through setKey() gives each held key its released edge.
    for (size_t i = 0; i < keys_.size(); ++i)
        setKey(Key(i), false);
    motion_ = glm::vec2(0.0f);
}

void Input::lateFrame() {
    for (KeyState& k : keys_)
        k.pressed = k.released = false;
    motion_ = glm::vec2(0.0f);
}

}  // namespace platform
