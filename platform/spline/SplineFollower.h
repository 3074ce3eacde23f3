// Moves its object (and its children with it) along a SplinePath at
// `followSpeed` world units per second while `follow` is on, facing along
// the path. A negative speed, or `reverse`, runs it backwards; speed 0 stops.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/spline/SplinePath.h"

namespace platform {

class SplineFollower : public Component {
public:
    enum class End { Stop, Loop, PingPong };
    std::string_view className() const override { return "SplineFollower"; }

    Ref<SplinePath> path;
    bool follow = false;
    float followSpeed = 0.0f;
    bool reverse = false;
    // Face the travel direction (backwards when running backwards).
    bool faceAlongPath = true;
    // With faceAlongPath: face the travel direction (default), or always the
    // path's own forward direction, whichever way the object runs.
    bool faceTravel = true;
    // What an open path does at its ends (closed paths always loop).
    End atEnd = End::Stop;
    // Current distance along the path.
    float distance = 0.0f;

    // Puts the object on the path at `d` now.
    void placeAt(float d);
    // True once an open path with End::Stop has been run to its end.
    bool finished() const { return finished_; }

    void update() override;

private:
    void apply();
    bool finished_ = false;
    int pingDirection_ = 1;
};

}  // namespace platform
