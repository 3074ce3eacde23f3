// Steps the splash scene's presentation: nextStep() shows the next object
// and hides the one carrying this component. Called by the scene's content
// (an animation event or a button), never by other code.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace parkline {

class splashSceneHandling : public platform::Component {
public:
    std::string_view className() const override { return "splashSceneHandling"; }

    // The object to show at the next step.
    platform::Ref<platform::GameObject> obj;

    void awake() override;
    void nextStep();
};

}  // namespace parkline
