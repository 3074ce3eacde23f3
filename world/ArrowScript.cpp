/*
 * Runs a chain of delayed calls: chaseStep darkens the image, books ArrowON for later in the cycle
 * and books itself for the next cycle, until count runs out.
 */
#include "world/ArrowScript.h"

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Image.h"

namespace parkline {

namespace {
constexpr std::array<double, 4> kShowDelays = {1.0, 1.5, 2.0, 2.5};

std::string stepName(int n) {
    return "ArrowNumber" + std::to_string(n);
}
}  // namespace

double ArrowScript::showDelay(int n) {
    return n >= 1 && n <= 4 ? kShowDelays[static_cast<size_t>(n - 1)] : 0.0;
}

void ArrowScript::awake() {
    if (sprite.empty()) {
        if (auto* road = object().getComponent<platform::SpriteView>())
            sprite = road->ref();
        else if (auto* image = object().getComponent<platform::Image>())
            sprite = image->ref();
    }
    for (int n = 1; n <= 4; ++n)
        bindHandler(stepName(n), [this, n] { chaseStep(n); });
    bindHandler("ArrowON", [this] { ArrowON(); });
    bindHandler("ArrowOFF", [this] { ArrowOFF(); });
    exposeField("count", [this] { return platform::FieldValue(int64_t{count}); });
}

void ArrowScript::start() {
    // An arrowNo outside 1 to 4 has a delay of 0, so its chain never starts.
    if (showDelay(arrowNo) > 0) chaseStep(arrowNo);
}

void ArrowScript::chaseStep(int n) {
    // From a count of 5, the steps at 0, 3, 6 and 9 s leave 4, 3, 2 and 1; the fifth, at 12 s,
    // reaches 0 and hides the object.
    --count;
    setLit(false);
    if (count <= 0) {
        object().setActive(false);
        return;
    }
    invoke("ArrowON", showDelay(n), [this] { ArrowON(); });
    invoke(stepName(n), kCycleSeconds, [this, n] { chaseStep(n); });
}

void ArrowScript::setLit(bool on) {
    if (auto* s = sprite.get()) s->setEnabled(on);
}

}  // namespace parkline
