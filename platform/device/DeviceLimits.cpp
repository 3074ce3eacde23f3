/*
 * Checks screen and memory values against the ranges in the header and words the refusal. A size
 * given as text is parsed first and then passes the same check as one given as numbers.
 */
#include "platform/device/DeviceLimits.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

// Both ends of the range are allowed; 1280.5 fails because its floor is 1280.
bool wholeIn(double v, int lo, int hi) {
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

}  // namespace

std::string DeviceLimits::screenProblem(double width, double height) {
    if (wholeIn(width, minWidth, maxWidth) && wholeIn(height, minHeight, maxHeight)) return {};
    return "the screen must be whole pixels between " + std::to_string(minWidth) + "x" +
           std::to_string(minHeight) + " and " + std::to_string(maxWidth) + "x" +
           std::to_string(maxHeight);
}

std::string DeviceLimits::memoryProblem(double megabytes) {
    if (wholeIn(megabytes, minMemoryMb, maxMemoryMb)) return {};
    return "the memory must be a whole number of megabytes between " + std::to_string(minMemoryMb) +
           " and " + std::to_string(maxMemoryMb);
}

bool DeviceLimits::parseScreenSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    int w = 0, h = 0;
    // Each number must end exactly at the 'x' or at the end of the text, so "1280x720p", "1280x"
    // and "1280 x720" are refused.
    auto [wEnd, wErr] = std::from_chars(begin, begin + x, w);
    auto [hEnd, hErr] = std::from_chars(begin + x + 1, end, h);
    if (wErr != std::errc() || hErr != std::errc() || wEnd != begin + x || hEnd != end)
        return false;
    if (!screenProblem(w, h).empty()) return false;
    // Written only after the checks, so a refused text leaves the caller's values alone.
    width = w;
    height = h;
    return true;
}

}  // namespace platform
