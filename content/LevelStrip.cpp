/*
 * Lays items out in columns, filled top index first, and slides them sideways with the bar's
 * value, switching off those outside the visible columns.
 */
#include "content/LevelStrip.h"

#include <algorithm>
#include <cmath>

namespace parkline {

float LevelStrip::valueShowing(int i) const {
    const int hidden = columns() - visibleColumns;
    if (hidden <= 0) return 0;
    const int column = i / rows;
    // With 10 columns, 4 visible, column 5 gives (5 - 2 + 1) / 6 = 0.67, a shift of 4 that shows
    // columns 4 to 7.
    return std::clamp(float(column - visibleColumns / 2 + 1) / float(hidden), 0.0f, 1.0f);
}

void LevelStrip::update() {
    if (auto* b = bar.get(); b && b->value() != placedAt_) place();
}

void LevelStrip::place() {
    const float value = bar.get() ? bar.get()->value() : 0.0f;
    placedAt_ = value;
    const float shift = value * float(std::max(columns() - visibleColumns, 0));
    for (size_t i = 0; i < items.size(); ++i) {
        platform::GameObject* o = items[i].get();
        // An empty entry keeps its slot.
        if (!o) continue;
        const float column = float(int(i) / rows) - shift;
        const int row = int(i) % rows;
        o->setLocalPosition({(column + 0.5f) * cell.x, (float(row) + 0.5f) * cell.y, 0});
        o->setActive(column > -0.5f && column < float(visibleColumns) - 0.5f);
    }
}

}  // namespace parkline
