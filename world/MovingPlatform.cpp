/*
 * While moveNow is set, the deck and turntable head for the end station; otherwise they go back to
 * the start station. moveNow acts on the barrier and the body in the same frame, but motion waits
 * for movePlatform, which up() and down() change through delayed calls. away() decides when the
 * ride has arrived, and so when the barrier drops and the body gets its physics back. start() has
 * to seed turntableAngles_ from the start station, because moveToward() eases from that stored
 * value and does not read the turntable.
 */
#include "world/MovingPlatform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Pose.h"
#include "platform/physics/RigidBody.h"
#include "world/Motion.h"

namespace parkline {

namespace {

// Degrees in 0 to 360, as stored Euler angles read.
float unwound(float degrees) {
    // fmod keeps the sign of its input: 450 becomes 90, while -90 stays -90 and needs the extra
    // turn to read 270.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

glm::vec3 anglesOf(const ::platform::GameObject& o) {
    const glm::vec3 e = ::platform::toEulerDegrees(o.rotation());
    return {unwound(e.x), unwound(e.y), unwound(e.z)};
}

}  // namespace

void MovingPlatform::awake() {
    using ::platform::FieldValue;
    bindHandler("up", [this] { up(); });
    bindHandler("down", [this] { down(); });
    exposeField("moveNow", [this] { return FieldValue(moveNow); });
    exposeField("movePlatform", [this] { return FieldValue(movePlatform); });
    exposeField("away", [this] { return FieldValue(away()); });
}

void MovingPlatform::start() {
    const ::platform::GameObject* s = startPosition.get();
    if (!s) return;
    if (auto* deck = platform.get()) deck->setPosition(s->position());
    turntableAngles_ = anglesOf(*s);
    if (auto* turn = rouundPlatform.get())
        turn->setRotation(::platform::eulerDegrees(turntableAngles_));
}

bool MovingPlatform::away() const {
    const ::platform::GameObject* end = EndPosition.get();
    const ::platform::GameObject* deck = platform.get();
    // Without an end station or a deck the ride never counts as arrived, so the barrier stays up
    // and the body stays kinematic while moveNow is set.
    if (!end || !deck) return true;
    // The yaw matters only once the deck is within 0.5. With an end yaw of 90, a turntable at 80
    // is still away (10 short) and one at 86 has arrived (4 short).
    if (glm::distance(deck->position(), end->position()) > kArrivedDistance) return true;
    // Signed on 0..360: a turntable past the end yaw counts as arrived.
    return anglesOf(*end).y - unwound(turntableAngles_.y) > kArrivedYawDegrees;
}

void MovingPlatform::setBarrierDown(bool down) {
    if (auto* a = barrierAnim.get()) a->setBool("down", down);
}

void MovingPlatform::moveToward(const ::platform::GameObject& station, float dt) {
    if (auto* deck = platform.get())
        deck->setPosition(
            Motion::moveTowards(deck->position(), station.position(), movementSpeed * dt));
    const glm::vec3 target = anglesOf(station);
    // Closes a share of the remaining angle, so the turn slows as it nears the target: at
    // rotationSpeed 1 and a 0.02 s frame, a gap of 90 shrinks by 1.8. The clamp keeps a long frame
    // from overshooting. Each component is subtracted as it stands, so going from 350 to 10 turns
    // back through 340 degrees.
    turntableAngles_ += (target - turntableAngles_) * std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    if (auto* turn = rouundPlatform.get())
        turn->setRotation(::platform::eulerDegrees(turntableAngles_));
}

void MovingPlatform::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime());
    if (moveNow) {
        invoke("up", kFollowSeconds, [this] { up(); });
        // Measured before this frame's move, so the barrier and the body react one frame after the
        // step that reached the station.
        const bool far = away();
        setBarrierDown(!far);
        // Carried without physics until it has arrived; then it drives off.
        if (auto* body = rb.get()) {
            body->setInterpolate(!far);
            if (body->kinematic() != far) body->setKinematic(far);
        }
        if (movePlatform)
            if (const auto* end = EndPosition.get()) moveToward(*end, dt);
        return;
    }
    setBarrierDown(true);
    invoke("down", kFollowSeconds, [this] { down(); });
    // Until the delayed down() clears movePlatform, neither branch moves the deck and it holds its
    // place.
    if (!movePlatform)
        if (const auto* s = startPosition.get()) moveToward(*s, dt);
    // Gives the body back to physics when moveNow drops before arrival; the branch above would
    // have left it kinematic.
    if (auto* body = rb.get())
        if (body->kinematic()) body->setKinematic(false);
}

}  // namespace parkline
