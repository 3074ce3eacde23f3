#include "levelgen/LevelDifficulty.h"

#include <algorithm>

namespace parkline {

double LevelDifficulty::score(double seconds, double metres, double clearance) {
    // Ten seconds, forty metres, or a squeeze from 1 m to 0.6 m: one point each.
    return seconds / 10.0 + metres / 40.0 + 1.0 / (std::max(0.0, clearance) + 0.25);
}

std::vector<size_t> LevelDifficulty::tooHard(const std::vector<double>& scores) {
    std::vector<size_t> out;
    for (size_t i = 0; i + 1 < scores.size(); ++i) {
        const auto next = scores.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        const auto end =
            scores.begin() + static_cast<std::ptrdiff_t>(std::min(scores.size(), i + 4));
        if (scores[i] > kMuchHarder * *std::max_element(next, end)) out.push_back(i);
    }
    return out;
}

}  // namespace parkline
