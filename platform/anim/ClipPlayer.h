// Plays content-defined clips by the parameters of the AnimController on
// the same object: each state names a condition (a bool or int parameter's
// value) and a clip; the first state whose condition holds plays, and a
// change of state starts its clip from the beginning. A non-looping clip
// holds its last frame. While the controller is disabled, clips freeze.
// Events run inside update(); they may show, hide or destroy objects but
// may not change `states`.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/core/Component.h"

namespace platform {

class AnimController;

class ClipPlayer : public Component {
public:
    struct Condition {
        enum class Kind { Always, Bool, Int };
        Kind kind = Kind::Always;
        std::string parameter;
        int value = 0;  // the int, or 1 / 0 for a bool

        static Condition always() { return {}; }
        static Condition whenBool(std::string name, bool v) {
            return {Kind::Bool, std::move(name), v ? 1 : 0};
        }
        static Condition whenInt(std::string name, int v) {
            return {Kind::Int, std::move(name), v};
        }
    };
    struct State {
        std::string name;
        Condition when;
        AnimClip clip;
    };

    std::string_view className() const override { return "ClipPlayer"; }

    std::vector<State> states;
    // Plays on real time (panels animating in a paused game).
    bool realTime = false;

    // Name of the state playing (empty before the first update).
    const std::string& currentState() const { return current_; }
    float clipTime() const { return time_; }
    bool finished() const;

    void start() override { update(); }
    void update() override;

private:
    bool holds(const Condition& c, const AnimController& params) const;
    void begin(const State& s);
    void apply(const AnimClip& clip, float t);
    GameObject* target(const std::string& path) const;

    std::string current_;
    int index_ = -1;
    float time_ = 0;
    size_t nextEvent_ = 0;
    bool begun_ = false;
};

}  // namespace platform
