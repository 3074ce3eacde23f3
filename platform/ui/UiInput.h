// Pointer, touch and focus input for the user interface, without graphics:
// takes pointer events in screen pixels, hit-tests the engine's shown UI tree
// and drives the controls (press, hold, drag, release, click). Several
// pointers (fingers) hold different controls at once. Keyboard and game
// controllers move a focus between the controls that can be reached.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <optional>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Component;
class Engine;

class UiInput : public EngineSystem {
public:
    explicit UiInput(Engine& engine) : engine_(&engine) {}

    // Screen size the UI is laid out on; by default the device's render
    // resolution.
    void setScreenSize(std::optional<glm::vec2> pixels) { screen_ = pixels; }
    glm::vec2 screenSize() const;

    // Pointer events. `pointer` tells fingers apart (the mouse is one pointer).
    // Handlers of the controls run inside these calls.
    void pointerDown(int pointer, glm::vec2 screen);
    void pointerMove(int pointer, glm::vec2 screen);
    void pointerUp(int pointer, glm::vec2 screen);
    // Lets go of everything without clicking (focus lost, scene change).
    void releaseAll();
    void tap(glm::vec2 screen, int pointer = 0) {
        pointerDown(pointer, screen);
        pointerUp(pointer, screen);
    }
    bool holding(int pointer) const { return held_.count(pointer) != 0; }

    // The topmost element under the point that catches pointers, if any.
    GameObject* hitTest(glm::vec2 screen) const;

    // ---- Focus (menus by keyboard and game controller) ----
    // Arrow keys and the d-pad move the focus only while this is on (the
    // game turns it off while the arrows drive).
    bool menuNavigation = true;
    // Moves to the nearest reachable control in that direction (x right,
    // y down); focuses the first one when none has focus.
    void moveFocus(glm::ivec2 direction);
    // Clicks, toggles or submits the focused control.
    void submitFocus();
    // Left/right on the focused control (scroll bars); false if it takes none.
    bool adjustFocus(int direction);
    void clearFocus();
    GameObject* focused() const;

    void lateFrame() override;
    void objectDestroyed(GameObject& object) override;
    void sceneLoaded() override { releaseAll(), clearFocus(); }

private:
    struct Hold {
        Ref<Component> target;
        Ref<GameObject> object;
    };
    struct Found {
        Component* component = nullptr;
        PointerTarget* target = nullptr;
        const UiNode* node = nullptr;
    };
    std::optional<Found> targetAt(const std::vector<UiNode>& nodes, glm::vec2 screen) const;
    PointerHit makeHit(int pointer, glm::vec2 screen, const std::vector<UiNode>& nodes,
                       GameObject& object) const;
    std::vector<Found> reachable(const std::vector<UiNode>& nodes) const;
    void setFocus(Component* c);
    // Lets go of what the pointer holds without a click.
    void cancel(int pointer);
    bool heldElsewhere(const Component* c, int pointer) const;

    Engine* engine_;
    std::optional<glm::vec2> screen_;
    std::map<int, Hold> held_;
    Ref<Component> focus_;
};

}  // namespace platform
