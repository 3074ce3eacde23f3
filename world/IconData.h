// Marks a hittable prop: where a crash icon goes when the car hits it. At
// start the anchor becomes the object's first child.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace parkline {

class IconData : public platform::Component {
public:
    std::string_view className() const override { return "IconData"; }

    platform::Ref<platform::GameObject> TargetPosition;
    std::string mat;            // unused
    glm::vec4 clr{1, 1, 1, 1};  // unused

    void awake() override {
        if (object().childCount() > 0) TargetPosition = object().child(0)->ref();
    }
    void StartRendering() {}
};

}  // namespace parkline
