// Barriers end to end along a line of ground points, red and white in turn,
// the last one shortened to end where the line does.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "levelgen/LayoutBuilder.h"

namespace parkline {

class BarrierLine {
public:
    explicit BarrierLine(LayoutBuilder& out, std::string group = "Walls")
        : out_(out), group_(std::move(group)) {}

    // `y`: the height of the floor the line stands on.
    void add(const std::vector<glm::vec2>& line, float y = 0);
    // One barrier's metres along the line and across it.
    static constexpr float kLength = 2.0f, kDepth = 0.5f;

private:
    LayoutBuilder& out_;
    std::string group_;
    int placed_ = 0;
};

}  // namespace parkline
