// The game modes by index, as the menu stores them under "mode" and every
// per-mode key and table counts them. Indices 3 and 6 have menu panels whose
// level buttons start nothing; they have no name.
#pragma once

namespace state {

class ModeIndex {
public:
    static constexpr int kSimple = 0;
    static constexpr int kHard = 1;
    static constexpr int kVip = 2;  // a fixed truck instead of the chosen car
    static constexpr int kSteeringOnly = 4;
    static constexpr int kMultiplayer = 5;  // races against the opponent
    static constexpr int kCount = 7;        // 0 to 6, unnamed ones included
};

}  // namespace state
