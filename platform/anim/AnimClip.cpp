/*
 * Computes a clip's length, reading just each track's last key because keys are in time order.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>

namespace platform {

float AnimClip::duration() const {
    float d = 0;
    for (const AnimTrack& t : tracks)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    for (const AnimEvent& e : events)
        d = std::max(d, e.time);
    return d;
}

}  // namespace platform
