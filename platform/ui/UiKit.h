// The one set of user-interface builders every scene uses. Each builder
// makes a named element under a parent with its final components in one
// call and returns the component the caller keeps (Image, Text, Button,
// Toggle, PressArea, SteeringDial, ScrollBar) or the element itself. Places
// are UiPlace values (rows and grids of them from UiGrid); sizes are canvas
// units (1920 x 1080 reference).
//
// Naming: an element is named after the controller field that holds it; the
// entries of a list field are named by `entryName` (field name + index),
// which `list` does for every entry it builds.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/UiGrid.h"
#include "platform/ui/UiPlace.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Image;
class PressArea;
class ScrollBar;
class SteeringDial;
class Text;
class Toggle;

class UiKit {
public:
    // The palette buttons and pills use.
    static constexpr glm::vec4 kOrange{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr glm::vec4 kBlue{0.2f, 0.55f, 0.95f, 1.0f};
    static constexpr glm::vec4 kGreen{0.25f, 0.78f, 0.3f, 1.0f};
    static constexpr glm::vec4 kRed{0.92f, 0.26f, 0.22f, 1.0f};
    static constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.5f, 1.0f};
    static constexpr glm::vec4 kDark{0.05f, 0.07f, 0.1f, 0.6f};

    // A picture's look: its sprite (empty: a plain rectangle), tint and
    // whether it takes presses (and hides what lies under it from them).
    struct Look {
        std::string sprite;
        glm::vec4 color{1.0f};
        bool catchesPointer = true;
    };

    // ---- Elements ----
    // A canvas: the root every element of one screen layer hangs under.
    static GameObject& canvas(Engine& e, const std::string& name, int sortOrder = 0);
    static GameObject& element(Engine& e, GameObject& parent, const std::string& name,
                               const UiPlace& place);
    // A full-screen panel of one look, hidden until shown unless `shown`.
    static GameObject& panel(Engine& e, GameObject& parent, const std::string& name,
                             const Look& look, bool shown = false);
    static Image& picture(Engine& e, GameObject& parent, const std::string& name,
                          const UiPlace& place, const Look& look);
    // Plain text on an element of its own.
    static Text& words(Engine& e, GameObject& parent, const std::string& name, const UiPlace& place,
                       const std::string& text, float size, glm::vec4 color = glm::vec4(1.0f));

    // ---- Controls ----
    // A button showing `face`; `onClick` (if any) runs on each click.
    static Button& button(Engine& e, GameObject& parent, const std::string& name,
                          const UiPlace& place, const Look& face,
                          std::function<void()> onClick = {});
    // A button with a line of plain text over it, on a child named
    // name + " label" of the button's size.
    static Button& captionButton(Engine& e, GameObject& parent, const std::string& name,
                                 const UiPlace& place, const Look& face, const std::string& caption,
                                 float size, std::function<void()> onClick = {});
    // An on/off switch: `face` always, `check` on its child "checkmark" while on.
    static Toggle& toggle(Engine& e, GameObject& parent, const std::string& name,
                          const UiPlace& place, const Look& face, const Look& check,
                          std::function<void(bool)> onChange = {});
    // An invisible hold area reporting press and release.
    static PressArea& pressArea(Engine& e, GameObject& parent, const std::string& name,
                                const UiPlace& place, std::function<void()> onPress = {},
                                std::function<void()> onRelease = {});
    // A steering dial turning `maxAngle` degrees either way.
    static SteeringDial& dial(Engine& e, GameObject& parent, const std::string& name,
                              const UiPlace& place, const Look& look, float maxAngle);
    // A scroll bar: the track, and its handle on the child "handle";
    // `handleSize` is the handle's share of the track, `step` one key press.
    static ScrollBar& scrollBar(Engine& e, GameObject& parent, const std::string& name,
                                const UiPlace& place, const Look& track, const Look& handle,
                                float handleSize, float step);

    // A click handler running `fn(args...)` on `c` while `c` still exists.
    template <class C, class... P, class... A>
    static std::function<void()> call(C& c, void (C::*fn)(P...), A... args) {
        return [ref = c.template ref<C>(), fn, args...] {
            if (C* o = ref.get()) (o->*fn)(args...);
        };
    }

    // ---- Lists ----
    static std::string entryName(const std::string& name, int index);
    // The `count` entries of a list field named `name`, entry i made by
    // `make(entryName(name, i), grid.at(i), i)`; their results in order.
    template <class Make>
    static auto list(const std::string& name, const UiGrid& grid, int count, Make&& make) {
        using Made = std::remove_reference_t<decltype(make(name, grid.first, 0))>;
        std::vector<Made*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(&make(entryName(name, i), grid.at(i), i));
        return out;
    }

    // ---- The game's look ----
    // An element pinned at `anchor` (its pivot there too), offset by `pos`.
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
    // White text with a dark outline and drop shadow, filling `parent`, on
    // a child named `name`.
    static Text& label(Engine& e, GameObject& parent, const std::string& text, float size,
                       glm::vec4 color = glm::vec4(1.0f), const std::string& name = "label");
    // A round button with an icon and a soft shadow under it.
    static GameObject& roundButton(Engine& e, GameObject& parent, const std::string& name,
                                   glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 color,
                                   const std::string& icon);
    // A rounded, lit button with a label (on the child `labelName`).
    static GameObject& pillButton(Engine& e, GameObject& parent, const std::string& name,
                                  glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                                  const std::string& text, float fontSize,
                                  const std::string& labelName = "label");
    // A dark rounded panel with an icon on the left and a value beside it;
    // the value's Text is on the child named `valueName` (the field it fills).
    static Text& infoPill(Engine& e, GameObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 pos, glm::vec2 size, const std::string& icon,
                          glm::vec4 iconColor, const std::string& text,
                          const std::string& valueName = "value");
};

}  // namespace platform
