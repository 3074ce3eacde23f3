/*
 * Routes pointer events and focus moves to the controls of a freshly built UI layout. A press
 * finds the topmost catching element, walks up to its control and records a hold per pointer id;
 * later moves and the release go to that held control wherever the pointer is. Holds and focus are
 * kept as refs and looked up again at each use, because handlers may hide or destroy controls
 * between events. Focus uses the same hit test as presses, so it reaches only controls that a
 * press at their centre would reach.
 */
#include "platform/ui/UiInput.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Toggle.h"

namespace platform {
namespace {

// Component and PointerTarget are separate bases of a control, so this casts across by runtime
// type; null means the component takes no pointer input.
PointerTarget* pointerTargetOf(Component& c) {
    return dynamic_cast<PointerTarget*>(&c);
}

// The nearest pointer target on the object or its parents.
std::pair<Component*, PointerTarget*> targetAbove(GameObject& o) {
    // A target that currently refuses input still ends the walk, so a press on a disabled control
    // is not passed on to its parent.
    for (GameObject* p = &o; p; p = p->parent())
        for (const auto& c : p->components())
            if (!c->destroyed())
                if (PointerTarget* t = pointerTargetOf(*c)) return {c.get(), t};
    return {nullptr, nullptr};
}

bool catchesPointer(const GameObject& o) {
    // An Image decides alone: with raycastTarget off, the object catches nothing even if it also
    // carries a control.
    if (const auto* img = o.getComponent<Image>()) return img->raycastTarget && img->enabled();
    for (const auto& c : o.components())
        if (!c->destroyed() && dynamic_cast<PointerTarget*>(c.get())) return true;
    return false;
}

const UiNode* nodeOf(const std::vector<UiNode>& nodes, const GameObject* o) {
    for (const UiNode& n : nodes)
        if (n.object == o) return &n;
    return nullptr;
}

// Accepts null, since dynamic_cast of a null pointer gives null; setFocus relies on this when
// there is no old or new focus.
void setFocusFlag(Component* c, bool on) {
    if (auto* b = dynamic_cast<Button*>(c)) b->focused = on;
    if (auto* t = dynamic_cast<Toggle*>(c)) t->focused = on;
    if (auto* s = dynamic_cast<ScrollBar*>(c)) s->focused = on;
}

}  // namespace

glm::vec2 UiInput::screenSize() const {
    if (screen_) return *screen_;
    const ScreenMode s = engine_->device().renderResolution();
    return glm::vec2(float(s.width), float(s.height));
}

// Scans from the back because later nodes lie on top. A catcher without a control gives a Found
// with null members, which still blocks what is beneath it; nullopt means nothing was hit. The
// node points into `nodes`, which must outlive the result.
std::optional<UiInput::Found> UiInput::targetAt(const std::vector<UiNode>& nodes,
                                                glm::vec2 screen) const {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!catchesPointer(*it->object) || !UiLayout::contains(*it, screen)) continue;
        auto [c, t] = targetAbove(*it->object);
        // The topmost catcher takes the pointer, whether or not it reacts.
        return Found{c, t, nodeOf(nodes, c ? &c->object() : nullptr)};
    }
    return std::nullopt;
}

GameObject* UiInput::hitTest(glm::vec2 screen) const {
    const auto nodes = UiLayout::build(*engine_, screenSize());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (catchesPointer(*it->object) && UiLayout::contains(*it, screen)) return it->object;
    return nullptr;
}

PointerHit UiInput::makeHit(int pointer, glm::vec2 screen, const std::vector<UiNode>& nodes,
                            GameObject& object) const {
    PointerHit hit;
    hit.pointer = pointer;
    hit.screen = screen;
    // An object absent from the layout leaves these three fields at their defaults.
    if (const UiNode* n = nodeOf(nodes, &object)) {
        hit.normalized = UiLayout::normalized(*n, screen);
        hit.pivotScreen = UiLayout::pivotScreen(*n);
        hit.over = UiLayout::contains(*n, screen);
    }
    return hit;
}

bool UiInput::heldElsewhere(const Component* c, int pointer) const {
    for (const auto& [id, h] : held_)
        if (id != pointer && h.target.get() == c) return true;
    return false;
}

void UiInput::pointerDown(int pointer, glm::vec2 screen) {
    cancel(pointer);  // a lost release must not leave a control held
    clearFocus();
    // Built after cancel, whose release handler may have changed the UI.
    const auto nodes = UiLayout::build(*engine_, screenSize());
    const auto found = targetAt(nodes, screen);
    if (!found || !found->target || !found->target->acceptsPointer()) return;
    if (heldElsewhere(found->component, pointer)) return;  // one finger per control
    // Recorded before the handler runs, so a handler calling holding() or releaseAll() sees this
    // press.
    held_[pointer] = Hold{found->component->ref(), found->component->object().ref()};
    found->target->pointerDown(makeHit(pointer, screen, nodes, found->component->object()));
}

void UiInput::pointerMove(int pointer, glm::vec2 screen) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return;
    Component* c = it->second.target.get();
    GameObject* o = it->second.object.get();
    if (!c || !o) {
        held_.erase(it);
        return;
    }
    const auto nodes = UiLayout::build(*engine_, screenSize());
    PointerTarget* t = pointerTargetOf(*c);
    if (!c->activeAndEnabled()) {
        // Erased before the callback, so the handler finds the pointer already free.
        held_.erase(it);
        t->pointerUp(PointerHit{pointer, screen});
        return;
    }
    t->pointerDrag(makeHit(pointer, screen, nodes, *o));
}

void UiInput::pointerUp(int pointer, glm::vec2 screen) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return;
    // Copied because the erase destroys the map entry.
    Hold h = it->second;
    held_.erase(it);
    Component* c = h.target.get();
    GameObject* o = h.object.get();
    if (!c || !o) return;
    PointerHit hit{pointer, screen};
    // Hidden while held: let go without a click.
    if (c->activeAndEnabled())
        hit = makeHit(pointer, screen, UiLayout::build(*engine_, screenSize()), *o);
    // Over the control but under something shown on top since: no click.
    if (hit.over) {
        const auto nodes = UiLayout::build(*engine_, screenSize());
        const auto top = targetAt(nodes, screen);
        hit.over = top && top->component == c;
    }
    // Reached on both the hidden and the covered path, so the control can still drop its pressed
    // state.
    pointerTargetOf(*c)->pointerUp(hit);
}

void UiInput::cancel(int pointer) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return;
    Component* c = it->second.target.get();
    held_.erase(it);
    if (c) pointerTargetOf(*c)->pointerUp(PointerHit{pointer});
}

void UiInput::releaseAll() {
    // Handlers run against an already empty map; each ref is resolved only at its turn, as an
    // earlier handler may have destroyed a later target.
    auto held = held_;
    held_.clear();
    for (auto& [id, h] : held)
        if (Component* c = h.target.get()) pointerTargetOf(*c)->pointerUp(PointerHit{id});
}

void UiInput::lateFrame() {
    // Controls hidden while held are let go without waiting for the finger.
    for (auto it = held_.begin(); it != held_.end();) {
        Component* c = it->second.target.get();
        if (c && c->activeAndEnabled()) {
            ++it;
            continue;
        }
        const int id = it->first;
        it = held_.erase(it);
        if (c) pointerTargetOf(*c)->pointerUp(PointerHit{id});
    }
    if (Component* f = focus_.get(); f && !f->activeAndEnabled()) clearFocus();
}

// Drops the holds without a pointerUp call, since the control is going away.
void UiInput::objectDestroyed(GameObject& object) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->second.object.get() == &object)
            it = held_.erase(it);
        else
            ++it;
    }
}

// ------------------------------------------------------------------ focus

std::vector<UiInput::Found> UiInput::reachable(const std::vector<UiNode>& nodes) const {
    // A control can be reached when a press at its centre would hit it: the
    // controls of a panel under another are left out.
    std::vector<Found> out;
    for (const UiNode& n : nodes) {
        for (const auto& c : n.object->components()) {
            PointerTarget* t = c->destroyed() ? nullptr : pointerTargetOf(*c);
            if (!t || !t->focusable()) continue;
            // With several targets on one object, only the first can match, because targetAbove
            // stops there.
            const auto top = targetAt(nodes, UiLayout::centreScreen(n));
            if (top && top->component == c.get()) out.push_back({c.get(), t, &n});
        }
    }
    return out;
}

void UiInput::setFocus(Component* c) {
    // The old flag is cleared before the new one is set, so focusing the same control again leaves
    // it on.
    setFocusFlag(focus_.get(), false);
    focus_ = c ? c->ref() : Ref<Component>();
    setFocusFlag(c, true);
}

void UiInput::clearFocus() {
    setFocus(nullptr);
}

GameObject* UiInput::focused() const {
    Component* c = focus_.get();
    return c ? &c->object() : nullptr;
}

void UiInput::moveFocus(glm::ivec2 direction) {
    const auto nodes = UiLayout::build(*engine_, screenSize());
    const auto all = reachable(nodes);
    if (all.empty()) return clearFocus();
    Component* current = focus_.get();
    const Found* from = nullptr;
    for (const Found& f : all)
        if (f.component == current) from = &f;
    // Also taken when the focused control is no longer reachable, for example once a panel covers
    // it.
    if (!from) return setFocus(all.front().component);
    const glm::vec2 dir = glm::normalize(glm::vec2(direction));
    const glm::vec2 origin = UiLayout::centreScreen(*from->node);
    const Found* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Found& f : all) {
        if (f.component == current) continue;
        const glm::vec2 d = UiLayout::centreScreen(*f.node) - origin;
        const float along = glm::dot(d, dir);
        // Skips controls behind, level with or at most one pixel ahead of the current one.
        if (along <= 1.0f) continue;
        // Prefer straight ahead: sideways distance counts double.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Moving right, a control at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 =
        // 120, so the straight one wins although it is farther away.
        const float score = along + 2.0f * across;
        if (score < bestScore) bestScore = score, best = &f;
    }
    // With nothing in that direction the focus stays put; it does not wrap round.
    if (best) setFocus(best->component);
}

void UiInput::submitFocus() {
    Component* c = focus_.get();
    if (!c || !c->activeAndEnabled()) return;
    // Asked again here because the control may have stopped being focusable since it got the
    // focus.
    if (PointerTarget* t = pointerTargetOf(*c); t->focusable()) t->submit();
}

bool UiInput::adjustFocus(int direction) {
    Component* c = focus_.get();
    if (!c || !c->activeAndEnabled()) return false;
    return pointerTargetOf(*c)->adjust(direction);
}

}  // namespace platform
