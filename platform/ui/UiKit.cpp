#include "platform/ui/UiKit.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

GameObject& UiKit::element(Engine& e, GameObject& parent, const std::string& name, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size) {
    GameObject& o = e.createObject(name, &parent);
    o.addComponent<UiRect>(anchor, anchor, size, anchor);
    o.setLocalPosition({pos, 0});
    return o;
}

GameObject& UiKit::fill(Engine& e, GameObject& parent, const std::string& name, glm::vec2 inset) {
    GameObject& o = e.createObject(name, &parent);
    o.addComponent<UiRect>(glm::vec2(0), glm::vec2(1), -2.0f * inset);
    return o;
}

Image& UiKit::image(GameObject& o, const std::string& sprite, glm::vec4 color, bool catches) {
    auto& img = o.addComponent<Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = catches;
    return img;
}

Text& UiKit::text(GameObject& o, const std::string& text, float size, glm::vec4 color) {
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.outlineWidth = size / 14.0f;
    t.shadowOffset = {0, size / 14.0f};
    return t;
}

Text& UiKit::label(Engine& e, GameObject& parent, const std::string& s, float size,
                   glm::vec4 color) {
    return text(fill(e, parent, "label"), s, size, color);
}

GameObject& UiKit::roundButton(Engine& e, GameObject& parent, const std::string& name,
                               glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 color,
                               const std::string& icon) {
    // The shadow sits a little lower and wider, centred on the button.
    const glm::vec2 centre = pos + (glm::vec2(0.5f) - anchor) * size;
    GameObject& shadow = element(e, parent, name + "Shadow", anchor,
                                 centre + glm::vec2(0, size * 0.06f), glm::vec2(size * 1.25f));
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
                              const std::string& text, float fontSize) {
    GameObject& b = element(e, parent, name, anchor, pos, size);
    image(b, "button", color).sliceScale = 0.5f;
    b.addComponent<Button>();
    label(e, b, text, fontSize);
    return b;
}

GameObject& UiKit::infoPill(Engine& e, GameObject& parent, const std::string& name,
                            glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                            const std::string& icon, glm::vec4 iconColor, const std::string& text) {
    GameObject& p = element(e, parent, name, anchor, pos, size);
    image(p, "pill", kDark);
    const float iconSize = size.y - 24;
    if (!icon.empty()) {
        GameObject& i = element(e, p, "icon", {0, 0.5f}, {14, 0}, glm::vec2(iconSize));
        image(i, icon, iconColor, false);
    }
    const float left = icon.empty() ? 20 : iconSize + 24;
    GameObject& v = e.createObject("value", &p);
    v.addComponent<UiRect>(glm::vec2(0), glm::vec2(1), glm::vec2(-left - 20, 0));
    v.setLocalPosition({(left - 20) * 0.5f, 0, 0});
    auto& t = v.addComponent<Text>();
    t.text = text;
    t.fontSize = size.y * 0.5f;
    t.outlineWidth = 2.5f;
    t.shadowOffset = {0, 2};
    return p;
}

}  // namespace platform
