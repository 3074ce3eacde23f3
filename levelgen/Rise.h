// A knob of the level curves: from its value at the curve's first level to
// its value at the last, in proportion.
#pragma once

namespace parkline {

struct Rise {
    float first, last;
    constexpr float at(float t) const { return first + (last - first) * t; }
};

}  // namespace parkline
