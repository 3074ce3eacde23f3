/*
 * Splits an entry index into column and row, then moves the first place by that many steps.
 */
#include "platform/ui/UiGrid.h"

#include <climits>

namespace platform {

UiGrid UiGrid::row(const UiPlace& first, Step across) {
    // INT_MAX per line keeps every entry on one line, so the other step stays zero.
    return {first, across, {}, INT_MAX, false};
}

UiGrid UiGrid::column(const UiPlace& first, Step down) {
    return {first, {}, down, INT_MAX, true};
}

int UiGrid::columnOf(int i) const {
    const int line = perLine > 0 ? perLine : 1;
    // With 3 per line, entry 5 is column 2, row 1; with downFirst, column 1, row 2.
    return downFirst ? i / line : i % line;
}

int UiGrid::rowOf(int i) const {
    const int line = perLine > 0 ? perLine : 1;
    return downFirst ? i % line : i / line;
}

UiPlace UiGrid::at(int i) const {
    const float c = float(columnOf(i)), r = float(rowOf(i));
    return first.moved(across.anchor * c + down.anchor * r, across.offset * c + down.offset * r);
}

}  // namespace platform
