/*
 * Switches the player between camera views by re-parenting cameras and turning the follow camera
 * on or off. The camera button steps through a cycle kept in camno, while the parking camera is
 * shown and hidden separately by the sensor's calls. The vehicle supplies the anchors, so it has
 * to be bound before views that depend on it can work.
 */
#include "play/GameplayCameras.h"

#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "play/CameraRotate.h"
#include "play/GameplayManager.h"
#include "play/PlayerScript.h"
#include "play/SensorScript.h"
#include "play/fadingobject.h"

namespace parkline {

namespace {
void mountAt(platform::GameObject& object, platform::GameObject& mount) {
    // The identity local pose puts the object exactly on the mount, wherever it was before.
    object.setParent(&mount, false);
    object.setLocalPose(platform::Pose{});
}
}  // namespace

void GameplayCameras::awake() {
    // References assigned beforehand are kept; only empty ones are searched for.
    if (gm.empty())
        if (auto* g = object().getComponent<GameplayManager>()) gm = g->ref<GameplayManager>();
    if (camrotate.empty())
        if (auto* r = engine().findComponent<CameraRotate>(true))
            camrotate = r->ref<CameraRotate>();
    // Looks the camera up on each read, so the fields follow a camera assigned later and read 0
    // without one.
    auto follow = [this](float platform::FollowCamera::*value) {
        const GameplayManager* g = gm.get();
        const platform::FollowCamera* cam = g ? g->camscript.get() : nullptr;
        return platform::FieldValue(cam ? double(cam->*value) : 0.0);
    };
    exposeField("followDistance", [follow] { return follow(&platform::FollowCamera::distance); });
    exposeField("followHeight", [follow] { return follow(&platform::FollowCamera::height); });
    exposeField("following", [this] {
        const GameplayManager* g = gm.get();
        const platform::FollowCamera* cam = g ? g->camscript.get() : nullptr;
        return platform::FieldValue(cam && cam->enabled());
    });
}

void GameplayCameras::vehicleBound() {
    GameplayManager* g = gm.get();
    PlayerScript* p = g ? g->player.get() : nullptr;
    if (auto* r = camrotate.get(); r && p) r->CarCamObj = p->camTarget;
}

void GameplayCameras::setFollowing(bool on) {
    if (GameplayManager* g = gm.get())
        if (auto* cam = g->camscript.get()) cam->setEnabled(on);
    if (auto* f = FadingObject.get()) f->setEnabled(on);
}

// With a distance of 10, presses give 15, then the hood view with 15 kept unused, then 10 again.
// The step back in firstView relies on case 0 having added it first.
void GameplayCameras::Changecamaera() {
    GameplayManager* g = gm.get();
    if (!g) return;
    switch (camno) {
        case 0:
            g->shiftFollowCamera(kFartherStep);
            camno = 1;
            break;
        case 1:
            hoodView();
            break;
        default:
            firstView();
            break;
    }
}

void GameplayCameras::hoodView() {
    // Not checked for null here or in firstView: the button's handler has already done so.
    GameplayManager* g = gm.get();
    PlayerScript* p = g->player.get();
    platform::GameObject* hood = p ? p->hoodCamTarget.get() : nullptr;
    auto* cam = g->camscript.get();
    if (!hood || !cam) {
        // A vehicle without a hood anchor goes straight back to the first view.
        firstView();
        return;
    }
    // The follow camera is stopped before it is mounted, or it would keep moving the object off
    // the hood.
    setFollowing(false);
    mountAt(cam->object(), *hood);
    camno = 2;
}

void GameplayCameras::firstView() {
    GameplayManager* g = gm.get();
    // Only the hood view makes the camera a child, so only then is it detached.
    if (camno == 2)
        if (auto* cam = g->camscript.get()) cam->object().setParent(nullptr);
    setFollowing(true);
    g->shiftFollowCamera(-kFartherStep);
    camno = 0;
}

void GameplayCameras::mountParkingCamera(platform::GameObject* mount) {
    if (auto* cam = CarSensitivityCam.get(); cam && mount) mountAt(*cam, *mount);
}

void GameplayCameras::ChangeCammm(int no) {
    if (no != 0 && no != 2) return;
    const bool forward = no == 0;
    GameplayManager* g = gm.get();
    PlayerScript* p = g ? g->player.get() : nullptr;
    if (!p) return;
    // Sets the rotation outright, so turning forward or back also discards what the player had
    // turned by dragging.
    if (auto* anchor = p->camTarget.get())
        anchor->setLocalRotation(forward ? glm::quat(1, 0, 0, 0)
                                         : platform::eulerDegrees(0, 180, 0));
    mountParkingCamera(forward ? p->ForwardCameraPosition.get() : p->BackCameraPosition.get());
    if (auto* s = g->sensor.get()) s->Target = forward ? s->ForwardTarget : s->BackwardTarget;
}

void GameplayCameras::SetSensitivityCamera() {
    GameplayManager* g = gm.get();
    if (!g || !g->UseFrontSensitivityCamera) return;
    if (PlayerScript* p = g->player.get()) mountParkingCamera(p->ForwardCameraPosition.get());
}

void GameplayCameras::Detected() {
    GameplayManager* g = gm.get();
    if (!g || !g->gamestarts || !g->UseFrontSensitivityCamera) return;
    // An obstacle lost and seen again 0.2 s later only cancels the pending hide, so the view
    // doesn't blink.
    if (isInvoking("DeactivateSensorCamera")) {
        cancelInvoke("DeactivateSensorCamera");
        return;
    }
    showParkingCamera(true);
}

void GameplayCameras::NoDetection() {
    GameplayManager* g = gm.get();
    // Unlike Detected, this doesn't ask whether play has begun, so a hide can be scheduled
    // regardless.
    if (!g || !g->UseFrontSensitivityCamera) return;
    invoke("DeactivateSensorCamera", kSensorCameraHideDelay, [this] { DeactivateSensorCamera(); });
}

void GameplayCameras::DeactivateSensorCamera() {
    showParkingCamera(false);
}

void GameplayCameras::showParkingCamera(bool on) {
    if (auto* cam = CarSensitivityCam.get()) cam->setActive(on);
    if (auto* frame = ParkingViewFrame.get()) frame->setActive(on);
}

}  // namespace parkline
