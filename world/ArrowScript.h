// One image of a painted guidance arrow: blinks in a chase with the arrow's
// other images for four 3-second cycles after it is first shown, then hides.
#pragma once

#include "platform/core/Component.h"

namespace parkline {

class ArrowScript : public platform::Component {
public:
    std::string_view className() const override { return "ArrowScript"; }

    // The renderer switched off and on; when content leaves it empty, the
    // object's road sprite (or screen image) is taken when the component wakes.
    platform::Ref<platform::Component> sprite;
    // Place in the chase, 1 to 4; anything else never blinks.
    int arrowNo = 1;
    // Blink cycles left, counting the final hiding step.
    int count = 5;

    // Seconds into each cycle at which image `arrowNo` lights up; 0 outside 1..4.
    static double showDelay(int arrowNo);
    static constexpr double kCycleSeconds = 3.0;

    void ArrowNumber1() { chaseStep(1); }
    void ArrowNumber2() { chaseStep(2); }
    void ArrowNumber3() { chaseStep(3); }
    void ArrowNumber4() { chaseStep(4); }
    void ArrowON() { setLit(true); }
    void ArrowOFF() { setLit(false); }

    void awake() override;
    void start() override;

private:
    void chaseStep(int n);
    void setLit(bool on);
};

}  // namespace parkline
