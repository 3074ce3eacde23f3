/*
 * Walks the line point by point, adding up metres, and places a barrier whenever a full length is
 * reached or the line ends. The colour count lives in the object, so red and white keep
 * alternating across several calls.
 */
#include "levelgen/BarrierLine.h"

#include <algorithm>

#include "world/TemplateRoles.h"

namespace parkline {

// `line` must hold at least one point.
void BarrierLine::add(const std::vector<glm::vec2>& line, float y) {
    float carried = 0;
    glm::vec2 from = line.front();
    for (size_t i = 1; i < line.size(); ++i) {
        carried += glm::length(line[i] - line[i - 1]);
        if (carried < kLength && i + 1 < line.size()) continue;
        // Reached at the last point: a rest under 0.4 m gets no barrier.
        if (carried < 0.4f) break;
        const glm::vec2 d = line[i] - from;
        const glm::vec2 across = glm::normalize(glm::vec2(d.y, -d.x));
        const bool white = placed_++ % 2;
        out_.add(group_, {TemplateRoles::kBarrier, "Barrier", (from + line[i]) * 0.5f, across, y,
                          glm::vec3(std::min(1.0f, carried / kLength + 0.02f), 1, 1),
                          white ? "barrier white" : ""});
        from = line[i];
        carried = 0;
    }
}

}  // namespace parkline
