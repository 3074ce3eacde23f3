/*
 * Sums game time each frame and shows its share of the wait as a fill and a percentage.
 */
#include "content/SplashLoadingBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"

namespace parkline {

double SplashLoadingBar::progress() const {
    // Zero or negative seconds count as finished, which also avoids dividing by zero.
    return seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0, 1.0) : 1.0;
}

void SplashLoadingBar::awake() {
    exposeField("progress", [this] { return platform::FieldValue(progress()); });
}

void SplashLoadingBar::update() {
    elapsed_ += engine().clock().deltaTime();
    show();
}

void SplashLoadingBar::show() {
    const double p = progress();
    if (auto* f = fill.get()) f->fillAmount = float(p);
    // Rounded down: 8.95 of 9 seconds still reads 99%.
    if (auto* l = label.get())
        l->text = "Loading " + std::to_string(int(std::floor(p * 100))) + "%";
}

}  // namespace parkline
