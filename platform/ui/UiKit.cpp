/*
 * Turns places, looks and texts into objects of the engine's tree. The controls start from
 * `element`, which creates the placed object, then add what they show through `show` or
 * `plainText` along with their own component. The functions in the lower half put the game's look,
 * outlined text, pills and round buttons, on the same base. Nothing is kept here between calls:
 * what a call builds lives in the tree under its parent, and UiLayout draws in tree order.
 */
#include "platform/ui/UiKit.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

Image& show(GameObject& o, const UiKit::Look& look) {
    return UiKit::image(o, look.sprite, look.color, look.catchesPointer);
}

// The common base of `words`, `text` and `infoPill`. It leaves outline and shadow as Text sets
// them up; the latter two add their own afterwards.
Text& plainText(GameObject& o, const std::string& s, float size, glm::vec4 color) {
    auto& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    return t;
}

}  // namespace

// ------------------------------------------------------------ elements

GameObject& UiKit::canvas(Engine& e, const std::string& name, int sortOrder) {
    GameObject& o = e.createObject(name);
    o.addComponent<UiCanvas>().sortOrder = sortOrder;
    return o;
}

GameObject& UiKit::element(Engine& e, GameObject& parent, const std::string& name,
                           const UiPlace& p) {
    GameObject& o = e.createObject(name, &parent);
    o.addComponent<UiRect>(p.anchorMin, p.anchorMax, p.size, p.pivot);
    // The offset goes into the local position because UiRect has no field for it; UiLayout reads x
    // and y from there.
    o.setLocalPosition({p.offset, 0});
    return o;
}

GameObject& UiKit::panel(Engine& e, GameObject& parent, const std::string& name, const Look& look,
                         bool shown) {
    GameObject& o = element(e, parent, name, UiPlace::fill());
    show(o, look);
    // While it is inactive, UiLayout skips the panel with its whole subtree, so children can be
    // added before it is first shown.
    o.setActive(shown);
    return o;
}

Image& UiKit::picture(Engine& e, GameObject& parent, const std::string& name, const UiPlace& place,
                      const Look& look) {
    return show(element(e, parent, name, place), look);
}

Text& UiKit::words(Engine& e, GameObject& parent, const std::string& name, const UiPlace& place,
                   const std::string& s, float size, glm::vec4 color) {
    return plainText(element(e, parent, name, place), s, size, color);
}

// ------------------------------------------------------------ controls

Button& UiKit::button(Engine& e, GameObject& parent, const std::string& name, const UiPlace& place,
                      const Look& face, std::function<void()> onClick) {
    GameObject& o = element(e, parent, name, place);
    show(o, face);
    auto& b = o.addComponent<Button>();
    // An empty function is not registered, since calling an empty std::function throws
    // std::bad_function_call.
    if (onClick) b.onClick(std::move(onClick));
    return b;
}

Button& UiKit::captionButton(Engine& e, GameObject& parent, const std::string& name,
                             const UiPlace& place, const Look& face, const std::string& caption,
                             float size, std::function<void()> onClick) {
    Button& b = button(e, parent, name, place, face, std::move(onClick));
    // The caption takes `place.size` as its full size. That equals the button's size only when the
    // anchors of `place` meet, as with `pinned` and `centred`; a stretched place holds just the
    // growth there.
    words(e, b.object(), name + " label", UiPlace::centred(glm::vec2(0.5f), {0, 0}, place.size),
          caption, size);
    return b;
}

Toggle& UiKit::toggle(Engine& e, GameObject& parent, const std::string& name, const UiPlace& place,
                      const Look& face, const Look& check, std::function<void(bool)> onChange) {
    GameObject& o = element(e, parent, name, place);
    show(o, face);
    auto& t = o.addComponent<Toggle>();
    Image& mark = picture(e, o, "checkmark", UiPlace::fill(), check);
    mark.raycastTarget = false;  // the toggle under it takes the press
    t.checkmark = mark.object().ref();
    if (onChange) t.onValueChanged(std::move(onChange));
    return t;
}

PressArea& UiKit::pressArea(Engine& e, GameObject& parent, const std::string& name,
                            const UiPlace& place, std::function<void()> onPress,
                            std::function<void()> onRelease) {
    auto& area = element(e, parent, name, place).addComponent<PressArea>();
    // Both handlers are stored as given, even when empty, unlike in `button` and `toggle`, which
    // leave empty ones out.
    area.onPress = std::move(onPress);
    area.onRelease = std::move(onRelease);
    return area;
}

SteeringDial& UiKit::dial(Engine& e, GameObject& parent, const std::string& name,
                          const UiPlace& place, const Look& look, float maxAngle) {
    GameObject& o = element(e, parent, name, place);
    show(o, look);
    auto& d = o.addComponent<SteeringDial>();
    d.maxAngle = maxAngle;
    return d;
}

ScrollBar& UiKit::scrollBar(Engine& e, GameObject& parent, const std::string& name,
                            const UiPlace& place, const Look& track, const Look& handle,
                            float handleSize, float step) {
    GameObject& o = element(e, parent, name, place);
    show(o, track);
    // The handle starts in the track's top-left corner with no size, so it covers nothing until
    // its UiRect is given other values.
    GameObject& h = element(e, o, "handle", UiPlace::pinned({0, 0}, {0, 0}, {0, 0}));
    show(h, handle);
    auto& bar = o.addComponent<ScrollBar>();
    bar.handle = h.ref();
    bar.handleSize = handleSize;
    bar.step = step;
    return bar;
}

// Index 3 of `slot` gives `slot3`: no separator and no padding, and `list` counts from 0.
std::string UiKit::entryName(const std::string& name, int index) {
    return name + std::to_string(index);
}

// ------------------------------------------------------- the game's look

GameObject& UiKit::element(Engine& e, GameObject& parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size) {
    return element(e, parent, name, UiPlace::pinned(anchor, pos, size));
}

GameObject& UiKit::fill(Engine& e, GameObject& parent, const std::string& name, glm::vec2 inset) {
    return element(e, parent, name, UiPlace::fill(inset));
}

Image& UiKit::image(GameObject& o, const std::string& sprite, glm::vec4 color, bool catches) {
    auto& img = o.addComponent<Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = catches;
    return img;
}

Text& UiKit::text(GameObject& o, const std::string& text, float size, glm::vec4 color) {
    Text& t = plainText(o, text, size, color);
    // Outline and shadow grow with the font: size 28 gives 2 units for each.
    t.outlineWidth = size / 14.0f;
    t.shadowOffset = {0, size / 14.0f};
    return t;
}

Text& UiKit::label(Engine& e, GameObject& parent, const std::string& s, float size, glm::vec4 color,
                   const std::string& name) {
    return text(fill(e, parent, name), s, size, color);
}

GameObject& UiKit::roundButton(Engine& e, GameObject& parent, const std::string& name,
                               glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 color,
                               const std::string& icon) {
    // The shadow sits a little lower and wider, centred on the button.
    const glm::vec2 centre = pos + (glm::vec2(0.5f) - anchor) * size;
    // The button's pivot is its anchor, so its centre lies (0.5 - anchor) * size from `pos`. With
    // anchor {1, 1}, pos {-20, -20} and size 100 the centre is {-70, -70}, and the shadow, 125
    // wide, goes to {-70, -64}. It is made before the button because earlier siblings are drawn
    // first.
    GameObject& shadow = element(e, parent, name + "Shadow", anchor,
                                 centre + glm::vec2(0, size * 0.06f), glm::vec2(size * 1.25f));
    // This `element` overload made the anchor the pivot; the offset above is meant for the
    // shadow's middle, so the pivot has to change to match.
    shadow.getComponent<UiRect>()->pivot = glm::vec2(0.5f);
    image(shadow, "shadow_round", glm::vec4(1), false);
    GameObject& b = element(e, parent, name, anchor, pos, glm::vec2(size));
    image(b, "circle_button", color);
    b.addComponent<Button>();
    GameObject& i = element(e, b, "icon", glm::vec2(0.5f), glm::vec2(0), glm::vec2(size * 0.5f));
    image(i, icon, glm::vec4(1), false);
    return b;
}

GameObject& UiKit::pillButton(Engine& e, GameObject& parent, const std::string& name,
                              glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                              const std::string& text, float fontSize,
                              const std::string& labelName) {
    GameObject& b = element(e, parent, name, anchor, pos, size);
    image(b, "button", color).sliceScale = 0.5f;
    b.addComponent<Button>();
    label(e, b, text, fontSize, glm::vec4(1.0f), labelName);
    return b;
}

Text& UiKit::infoPill(Engine& e, GameObject& parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 pos, glm::vec2 size, const std::string& icon, glm::vec4 iconColor,
                      const std::string& text, const std::string& valueName) {
    GameObject& p = element(e, parent, name, anchor, pos, size);
    image(p, "pill", kDark);
    // Leaves 12 units above and below the icon, so the pill must be taller than 24 for the icon to
    // have a size: height 64 gives 40.
    const float iconSize = size.y - 24;
    if (!icon.empty()) {
        GameObject& i = element(e, p, "icon", {0, 0.5f}, {14, 0}, glm::vec2(iconSize));
        image(i, icon, iconColor, false);
    }
    const float left = icon.empty() ? 20 : iconSize + 24;
    // Spans from `left` to 20 units before the right edge. In a 200 x 64 pill with an icon, `left`
    // is 64, the width is 200 - 84 = 116 and the centre moves by 22, giving 64 to 180. Without an
    // icon `left` is 20 and the shift is 0.
    GameObject& v = element(
        e, p, valueName,
        UiPlace::between({0, 0}, {1, 1}, {-left - 20, 0}).moved({0, 0}, {(left - 20) * 0.5f, 0}));
    Text& t = plainText(v, text, size.y * 0.5f, glm::vec4(1.0f));
    t.outlineWidth = 2.5f;
    t.shadowOffset = {0, 2};
    return t;
}

}  // namespace platform
