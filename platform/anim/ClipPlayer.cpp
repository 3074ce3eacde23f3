/*
 * Each frame picks the first state whose condition holds against the controller's parameters and
 * plays its clip on the object and its children, so the order of the states is their priority. A
 * newly picked state is reset to time 0, otherwise time moves on; then the events passed are run
 * and the pose is applied. When no state matches, time stops and the pose stays as it was.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/core/Pose.h"

namespace platform {
namespace {

glm::vec3 currentValue(const GameObject& o, AnimProperty p) {
    switch (p) {
        case AnimProperty::Position:
            return o.localPosition();
        case AnimProperty::Rotation:
            return toEulerDegrees(o.localRotation());
        case AnimProperty::Scale:
            return o.localScale();
        case AnimProperty::Active:
            return glm::vec3(o.activeSelf() ? 1.0f : 0.0f);
    }
    return glm::vec3(0.0f);
}

// The two keys around `t` and the blend between them.
struct Span {
    const AnimKey *a, *b;
    float f;
};
// Needs at least one key. Times outside the keys hold the first or last value.
Span around(const std::vector<AnimKey>& keys, float t) {
    if (t <= keys.front().time) return {&keys.front(), &keys.front(), 0};
    if (t >= keys.back().time) return {&keys.back(), &keys.back(), 0};
    // Finds the first key later than `t`. The two tests above ensure that it exists and has a key
    // before it. With keys at 1 and 3 seconds, `t` 1.5 gives a blend of 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    const float span = b.time - a.time;
    return {&a, &b, span > 0 ? (t - a.time) / span : 1.0f};
}

void set(GameObject& o, AnimProperty p, const Span& s) {
    switch (p) {
        case AnimProperty::Position:
            o.setLocalPosition(glm::mix(s.a->value, s.b->value, s.f));
            break;
        case AnimProperty::Rotation:
            // Blends as quaternions: from 350 to 10 degrees about one axis turns 20 degrees, where
            // mixing the angles would turn 340 the other way.
            o.setLocalRotation(glm::slerp(eulerDegrees(s.a->value), eulerDegrees(s.b->value), s.f));
            break;
        case AnimProperty::Scale:
            o.setLocalScale(glm::mix(s.a->value, s.b->value, s.f));
            break;
        case AnimProperty::Active: {
            // Steps, not blends: the earlier key holds until the next.
            const bool on = (s.f < 1.0f ? s.a : s.b)->value.x >= 0.5f;
            if (o.activeSelf() != on) o.setActive(on);
            break;
        }
    }
}

}  // namespace

// Walks the path one child name at a time. A missing child gives null, and callers then skip the
// track.
GameObject* ClipPlayer::target(const std::string& path) const {
    GameObject* o = &object();
    size_t from = 0;
    while (o && from < path.size()) {
        const size_t slash = path.find('/', from);
        const std::string part =
            path.substr(from, slash == std::string::npos ? slash : slash - from);
        o = o->findChild(part);
        from = slash == std::string::npos ? path.size() : slash + 1;
    }
    return o;
}

bool ClipPlayer::holds(const Condition& c, const AnimController& params) const {
    switch (c.kind) {
        case Condition::Kind::Always:
            return true;
        case Condition::Kind::Bool:
            // A value of 0 asks for false and any other for true, so a parameter that was not set
            // matches 0.
            return params.getBool(c.parameter) == (c.value != 0);
        case Condition::Kind::Int:
            return params.getInt(c.parameter) == c.value;
    }
    return false;
}

// A negative index means no state has been picked. A looping clip does not finish.
bool ClipPlayer::finished() const {
    if (index_ < 0) return false;
    const AnimClip& clip = states[size_t(index_)].clip;
    return !clip.loop && time_ >= clip.duration();
}

// `index_` must already point at this state, since the clip is looked up through it. Starting
// values are written into the clip's own first keys, so each play overwrites those of the play
// before.
void ClipPlayer::begin(const State& s) {
    current_ = s.name;
    time_ = 0;
    nextEvent_ = 0;
    AnimClip& clip = states[size_t(index_)].clip;
    for (AnimTrack& track : clip.tracks) {
        if (!track.fromCurrent || track.keys.empty()) continue;
        if (GameObject* o = target(track.path))
            track.keys.front().value = currentValue(*o, track.property);
    }
    // The event loop in update() stops at the first event still ahead, so it needs time order. The
    // stable sort keeps events of equal time in their given order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
}

void ClipPlayer::apply(const AnimClip& clip, float t) {
    for (const AnimTrack& track : clip.tracks) {
        if (track.keys.empty()) continue;
        if (GameObject* o = target(track.path)) set(*o, track.property, around(track.keys, t));
    }
}

void ClipPlayer::update() {
    const auto* params = object().getComponent<AnimController>();
    // No controller, or a disabled one: the clips hold still.
    if (!params || !params->activeAndEnabled() || states.empty()) return;
    int wanted = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (holds(states[i].when, *params)) {
            wanted = int(i);
            break;
        }
    if (wanted < 0) return;
    const Clock& clock = engine().clock();
    const float dt = float(realTime ? clock.realDeltaTime() : clock.deltaTime());
    // The frame that starts a state shows time 0; its delta is not added.
    if (wanted != index_ || !begun_) {
        index_ = wanted;
        begun_ = true;
        begin(states[size_t(index_)]);
    } else {
        time_ += dt;
    }
    AnimClip& clip = states[size_t(index_)].clip;
    const float length = clip.duration();
    // Events passed since the last frame, each once per play (or loop).
    while (true) {
        // Clamped for a clip that does not loop, although `time_` itself runs on past the end.
        const float t = clip.loop && length > 0 ? time_ : std::min(time_, length);
        while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= t) {
            // Copied, and the index stepped, before the call, so the function outlives a change
            // its handler makes to the event list.
            auto fn = clip.events[nextEvent_++].fn;
            if (fn) fn();
        }
        // A long frame may cover several loops, each running its events: length 2 and time 5 pass
        // through 5 and 3 and end at 1. The length test keeps an empty looping clip from spinning
        // here forever.
        if (!clip.loop || length <= 0 || time_ < length) break;
        time_ -= length;
        nextEvent_ = 0;
    }
    apply(clip, clip.loop ? time_ : std::min(time_, length));
}

}  // namespace platform
