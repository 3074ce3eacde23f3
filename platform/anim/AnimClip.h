// A clip defined in content: key frames over time for properties of an
// object and its children (position, turn, scale, shown), plus named events
// at given times. Clips are plain data; a ClipPlayer plays them.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

class GameObject;

enum class AnimProperty {
    Position,  // local position
    Rotation,  // local euler angles, degrees (turned the short way between keys)
    Scale,     // local scale
    Active,    // shown while the value's x is at least 0.5
};

struct AnimKey {
    float time = 0;  // seconds from the clip's start
    glm::vec3 value{0.0f};
};

struct AnimTrack {
    // Child path from the player's object ("Arm" or "Arm/Light"); empty is
    // the object itself.
    std::string path;
    AnimProperty property = AnimProperty::Position;
    // In time order.
    std::vector<AnimKey> keys;
    // The first key is replaced by the property's value when the clip starts,
    // so the clip moves on from wherever the object is.
    bool fromCurrent = false;
};

struct AnimEvent {
    float time = 0;
    std::function<void()> fn;
};

struct AnimClip {
    std::string name;
    std::vector<AnimTrack> tracks;
    // Runs each once per play, in time order, when the clip passes them.
    std::vector<AnimEvent> events;
    bool loop = false;

    // The last key's time over all tracks and events.
    float duration() const;
};

}  // namespace platform
