// The splash scene's loading bar: fills over the wait for the menu (game
// time) and shows how far it is.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace parkline {

class SplashLoadingBar : public platform::Component {
public:
    std::string_view className() const override { return "SplashLoadingBar"; }

    platform::Ref<platform::Image> fill;
    platform::Ref<platform::Text> label;
    double seconds = 9.0;

    // 0..1.
    double progress() const;

    void awake() override;
    void start() override { show(); }
    void update() override;

private:
    void show();
    double elapsed_ = 0;
};

}  // namespace parkline
