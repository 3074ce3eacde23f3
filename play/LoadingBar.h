// The loading screen's progress bar: each time it is shown it fills from
// empty to full over the loading time (its object's width grows from the
// left, so its rectangle's pivot sits on the left edge).
#pragma once

#include <algorithm>

#include "platform/core/Component.h"

namespace parkline {

class LoadingBar : public platform::Component {
public:
    std::string_view className() const override { return "LoadingBar"; }

    // Game seconds from empty to full.
    double seconds = 2.0;
    // 0..1, exposed as "progress".
    double progress() const { return seconds > 0 ? std::min(1.0, elapsed_ / seconds) : 1.0; }

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void show();
    double elapsed_ = 0;
};

}  // namespace parkline
