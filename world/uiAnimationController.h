// Plays a screen panel's entry animations and, 0.6 s later, swaps panels:
// hides one object and shows another.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class TweenAnimation;
}

namespace parkline {

class uiAnimationController : public platform::Component {
public:
    struct panelanim {
        std::string Name;  // for the designer only
        std::vector<platform::Ref<platform::TweenAnimation>> anim;
        platform::Ref<platform::GameObject> HidePanel;
        platform::Ref<platform::GameObject> ShowPanel;
        bool panelcontrol = true;
    };

    static constexpr double kSwapDelay = 0.6;

    std::string_view className() const override { return "uiAnimationController"; }

    std::vector<panelanim> panels;
    int currentno = 0;

    // Starts panel `no`'s animations in order; swaps panels 0.6 s later when
    // it has panelcontrol. The swap acts on the panel started last.
    void startAnim(int no);
    void panelControl();

    void awake() override;

private:
    panelanim* panel(int no);
};

}  // namespace parkline
