// Rows, columns and grids of user-interface places (level lists, option
// buttons, lamps in a row): entry i of a grid is its first place moved by
// a step per column and a step per row. Entries run along a row first, or
// down a column first (`downFirst`).
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UiPlace.h"

namespace platform {

struct UiGrid {
    // How far one column (or row) on moves an entry: anchors and offset.
    struct Step {
        glm::vec2 anchor{0.0f};
        glm::vec2 offset{0.0f};
    };

    UiPlace first;
    Step across;  // one column to the right
    Step down;    // one row lower
    // Entries per row (or per column when `downFirst`).
    int perLine = 1;
    bool downFirst = false;

    // One row: entry i is `i` steps across from the first.
    static UiGrid row(const UiPlace& first, Step across);
    // One column: entry i is `i` steps down from the first.
    static UiGrid column(const UiPlace& first, Step down);

    int columnOf(int i) const;
    int rowOf(int i) const;
    UiPlace at(int i) const;
};

}  // namespace platform
