// A service stepped by the engine beside the components (physics, camera,
// renderer, audio). Hooks run at fixed points of the frame, documented below.
#pragma once

namespace platform {

class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the components' fixed steps, once per fixed step (physics steps
    // here and dispatches its contacts).
    virtual void fixedStep(double /*dt*/) {}
    // After every component's late update.
    virtual void lateFrame() {}
    // Just before an object is destroyed (its components still exist). A
    // system drops what it holds for the object; it may not destroy objects.
    virtual void objectDestroyed(GameObject& /*object*/) {}
    // After the scene's objects were replaced by another scene's.
    virtual void sceneLoaded() {}
};

}  // namespace platform
