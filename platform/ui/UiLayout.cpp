/*
 * Turns the object tree into a flat list of nodes. `build` picks and sorts the outer canvases,
 * gives each a root node in canvas units, and lets Walker go down from there; a node's rectangle
 * and matrix come from its parent's, so parents are placed before their children. The other
 * functions take a finished node and convert points with its matrix. Nodes hold plain object
 * pointers, so a list must not outlive the objects it names.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

glm::mat3 translate2(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 scale2(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

// Anticlockwise on screen for positive angles, with y growing downwards.
glm::mat3 rotate2(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, -s, 0);
    m[1] = glm::vec3(s, c, 0);
    return m;
}

// The angle of the turned X axis in the XY plane: a quarter turn about Z gives (0, 1, 0) and so pi
// / 2.
float zTurn(const glm::quat& q) {
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

struct Walker {
    glm::vec2 screen;
    int canvas = 0;
    std::vector<UiNode>& out;

    void visit(GameObject& o, const UiNode& parent) {
        if (!o.activeInTree() || o.destroyed()) return;
        const glm::vec2 psize = parent.max - parent.min;
        // Without a UiRect the object takes its parent's whole rectangle.
        glm::vec2 lo = parent.min, hi = parent.max, pivot(0.5f), extra(0.0f);
        if (const auto* r = o.getComponent<UiRect>()) {
            lo = parent.min + r->anchorMin * psize;
            hi = parent.min + r->anchorMax * psize;
            pivot = r->pivot;
            extra = r->size;
        }
        // Anchors 0 and 1 in a parent 1000 wide with an extra of -40 give 960; where the anchors
        // meet, the extra is the size.
        const glm::vec2 size = (hi - lo) + extra;
        const glm::vec2 anchorPivot = lo + (hi - lo) * pivot;
        const glm::vec2 offset(o.localPosition().x, o.localPosition().y);
        glm::vec2 scale(o.localScale().x, o.localScale().y);
        UiNode node;
        node.object = &o;
        node.tint = parent.tint;
        node.canvas = canvas;
        if (const auto* b = o.getComponent<Button>(); b && b->activeAndEnabled()) {
            node.tint *= b->currentTint();
            if (b->pressed) scale *= b->pressedScale;
        }
        // Read from right to left: scale and turn about the pivot, then move into the parent's
        // coordinates. Another order would scale or turn the offset as well.
        node.toScreen = parent.toScreen * translate2(anchorPivot + offset) *
                        rotate2(zTurn(o.localRotation())) * scale2(scale);
        node.min = -pivot * size;
        node.max = (glm::vec2(1.0f) - pivot) * size;
        // The geometric mean of both axes: scale {2, 0.5} leaves it at the parent's.
        node.scale = parent.scale * std::sqrt(std::abs(scale.x * scale.y));
        out.push_back(node);
        const UiNode copy = node;  // `out` may reallocate below
        for (const auto& ch : o.children())
            visit(*ch, copy);
    }
};

}  // namespace

std::vector<UiNode> UiLayout::build(const Engine& engine, glm::vec2 screen) {
    std::vector<UiCanvas*> canvases;
    for (const auto& r : engine.roots())
        r->collectInChildren(canvases);
    // Canvases inside canvases are laid out as part of the outer one.
    std::erase_if(canvases, [](UiCanvas* c) {
        // The search starts at the parent so that a canvas does not count as its own outer one.
        const GameObject* p = c->object().parent();
        return !c->activeAndEnabled() || (p && p->getComponentInParent<UiCanvas>());
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](UiCanvas* a, UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiNode> out;
    int index = 0;
    for (UiCanvas* c : canvases) {
        const float s = c->scaleFor(screen);
        UiNode root;
        root.object = &c->object();
        root.toScreen = scale2(glm::vec2(s));
        root.min = glm::vec2(0.0f);
        // A screen 960 pixels wide at factor 0.5 is 1920 units wide.
        root.max = screen / s;
        root.scale = s;
        root.canvas = index;
        out.push_back(root);
        Walker w{screen, index, out};
        for (const auto& ch : c->object().children())
            w.visit(*ch, root);
        ++index;
    }
    return out;
}

glm::vec2 UiLayout::toScreen(const UiNode& n, glm::vec2 local) {
    return glm::vec2(n.toScreen * glm::vec3(local, 1.0f));
}

glm::vec2 UiLayout::normalized(const UiNode& n, glm::vec2 screen) {
    const glm::vec2 local = glm::vec2(glm::inverse(n.toScreen) * glm::vec3(screen, 1.0f));
    const glm::vec2 size = n.max - n.min;
    // A side of zero length reads as 0 instead of dividing by zero. Results are not clamped, so
    // outside points fall below 0 or above 1.
    return glm::vec2(size.x != 0 ? (local.x - n.min.x) / size.x : 0,
                     size.y != 0 ? (local.y - n.min.y) / size.y : 0);
}

bool UiLayout::contains(const UiNode& n, glm::vec2 screen) {
    // An element scaled to nothing has no inverse matrix, so it must be ruled out before
    // `normalized`.
    if (std::abs(glm::determinant(n.toScreen)) < 1e-12f) return false;
    const glm::vec2 u = normalized(n, screen);
    return u.x >= 0 && u.x <= 1 && u.y >= 0 && u.y <= 1;
}

}  // namespace platform
