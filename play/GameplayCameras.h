// The gameplay views: the camera button's far, farther and hood views, the
// forward and rear camera direction, and the small parking camera shown
// while the proximity sensor sees an obstacle. Lives beside GameplayManager,
// whose named operations forward here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace parkline {

class CameraRotate;
class GameplayManager;
class fadingobject;

class GameplayCameras : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    // Each step away from the first view moves the follow camera this much
    // farther back and higher.
    static constexpr float kFartherStep = 5.0f;
    // A lost obstacle hides the parking camera only after this long.
    static constexpr double kSensorCameraHideDelay = 0.3;

    std::string_view className() const override { return "GameplayCameras"; }

    platform::Ref<CameraRotate> camrotate;
    // The parking camera (a small second view).
    ObjectRef CarSensitivityCam;
    ObjectRef ParkingViewFrame;  // drawn around the parking camera's view while it shows
    // The camera button's view: 0 far, 1 farther, 2 hood.
    int camno = 0;
    platform::Ref<fadingobject> FadingObject;
    platform::Ref<GameplayManager> gm;

    // Camera button.
    void Changecamaera();
    // 0 forward, 2 rear; any other value changes nothing.
    void ChangeCammm(int no);
    void SetSensitivityCamera();
    void Detected();
    void NoDetection();
    void DeactivateSensorCamera();
    // The vehicle was bound: the orbit control turns its camera anchor.
    void vehicleBound();

    void awake() override;

private:
    void showParkingCamera(bool on);
    void hoodView();
    void firstView();
    void mountParkingCamera(platform::GameObject* mount);
    void setFollowing(bool on);
};

}  // namespace parkline
