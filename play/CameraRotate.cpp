/*
 * Turns dragging into axis values in update and applies them to the car's camera anchor in
 * lateUpdate, while the area is held.
 */
#include "play/CameraRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/ui/PressArea.h"

namespace parkline {

void CameraRotate::awake() {
    if (auto* f = FollowCamera.get()) minHeightLimit = f->height;
    xSpeed = 45;
    yspeed = 5;
    if (auto* panel = RotatePanel.get()) {
        panel->onPress = [this] { Click1(); };
        panel->onRelease = [this] { click2(); };
    }
    bindHandler("Click1", [this] { Click1(); });
    bindHandler("click2", [this] { click2(); });
    exposeField("clicked", [this] { return platform::FieldValue(clicked); });
}

void CameraRotate::update() {
    const platform::PressArea* panel = RotatePanel.get();
    // Without a drag area both axes read zero.
    const glm::vec2 drag = panel ? panel->dragDelta : glm::vec2(0.0f);
    xAxis = drag.x * kAxisPerPixel;
    yAxis = -drag.y * kAxisPerPixel;
}

void CameraRotate::lateUpdate() {
    platform::GameObject* anchor = CarCamObj.get();
    if (!clicked || !anchor) return;
    // A drag of 20 pixels gives xAxis 2; at speed 45 and a 0.02 s frame that is 1.8 degrees.
    const float degrees = xAxis * xSpeed * static_cast<float>(engine().clock().deltaTime());
    // Multiplied on the right, so the turn is about the anchor's own vertical axis.
    anchor->setLocalRotation(anchor->localRotation() *
                             glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace parkline
