// Which points of a level's route become its checkpoints (path points, each
// with a coin but the first and the last): each gives a hit back, so they
// stay few and far apart. The start and the route's end are always kept; the
// rest are picked from the places fit to respawn at, evenly along the route.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace parkline {

class Checkpoints {
public:
    // Indices into `route`, in order: 0, at most `most` of the points marked
    // in `fit` (each at least `gap` metres of route after the one before, and
    // spread over the whole route), and the last point.
    static std::vector<size_t> pick(const std::vector<glm::vec2>& route,
                                    const std::vector<bool>& fit, int most, float gap);
};

}  // namespace parkline
