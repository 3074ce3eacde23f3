// The device values the game accepts from outside (command line, scenarios):
// one set of ranges, so every way in refuses the same values with the same
// words.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class DeviceLimits {
public:
    static constexpr int minWidth = 320, minHeight = 240;
    static constexpr int maxWidth = 7680, maxHeight = 4320;
    static constexpr int minMemoryMb = 1, maxMemoryMb = 1 << 24;

    // Empty when the value may be used, else what is wrong with it. Values
    // come as doubles so that fractions, infinities and NaN are refused too.
    static std::string screenProblem(double width, double height);
    static std::string memoryProblem(double megabytes);
    // "1280x720" -> width and height; false unless both are whole numbers in range.
    static bool parseScreenSize(std::string_view text, int& width, int& height);
};

}  // namespace platform
