/*
 * Measures the route, then goes along it once, keeping a fit point when it is far enough from the
 * last one kept.
 */
#include "levelgen/Checkpoints.h"

#include <algorithm>

namespace parkline {

std::vector<size_t> Checkpoints::pick(const std::vector<glm::vec2>& route,
                                      const std::vector<bool>& fit, int most, float gap) {
    std::vector<size_t> kept;
    if (route.empty()) return kept;
    std::vector<float> along(route.size(), 0.0f);
    for (size_t i = 1; i < route.size(); ++i)
        along[i] = along[i - 1] + glm::length(route[i] - route[i - 1]);
    // Evenly over the route: with few allowed the gap widens.
    const float total = along.back();
    // With 100 m of route, `most` 4 and `gap` 10 the spacing is max(10, 100 / 5) = 20 m.
    const float spacing = std::max(gap, total / static_cast<float>(std::max(most, 0) + 1));
    kept.push_back(0);
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        // `kept` already holds the start, so a size above `most` means `most` points were picked.
        if (static_cast<int>(kept.size()) > most) break;
        if (i < fit.size() && fit[i] && along[i] - along[kept.back()] >= spacing &&
            total - along[i] >= gap * 0.5f)
            kept.push_back(i);
    }
    if (route.size() > 1) kept.push_back(route.size() - 1);
    return kept;
}

}  // namespace parkline
