/*
 * Shows a bay's state through its border colour and two rows of guide lines. set() and
 * parkedSucessfully() first hide the rows and then start the setLines() routine, which lights one
 * row with a pause after each line. The remaining state methods change only the tint. Lines of the
 * two rows are paired by index, and showLine() skips an index past the end of a row or an empty
 * handle.
 */
#include "world/ParkingArea.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteView.h"

namespace parkline {

void ParkingArea::showLine(const std::vector<platform::Ref<platform::GameObject>>& row, size_t i,
                           bool on) {
    if (i < row.size())
        if (auto* o = row[i].get()) o->setActive(on);
}

void ParkingArea::tint(const glm::vec4& colour) {
    for (const auto& r : OuterLines)
        if (auto* img = r.get()) img->color = colour;
}

void ParkingArea::hide() {
    for (size_t i = 0; i < parkingLinesBrown.size(); ++i) {
        showLine(parkingLinesBrown, i, false);
        showLine(parkingLinesGreen, i, false);
    }
}

void ParkingArea::set() {
    hide();
    startRoutine(setLines(kWaitingLines));
}

void ParkingArea::setOnParking() {
    platform::Log::info("SetOnParking");
    tint(active);
}

void ParkingArea::OnParking() {
    tint(parking);
}

void ParkingArea::parkedSucessfully() {
    tint(parked);
    hide();
    startRoutine(setLines(kUsedLines));
}

void ParkingArea::reset() {
    tint(simple);
}

platform::GameObject* ParkingArea::innerArea() const {
    for (const auto& c : object().children())
        if (c->hasTag("finishline")) return c.get();
    return nullptr;
}

// The mode is passed by value, so the coroutine keeps its own copy across the waits.
platform::Routine ParkingArea::setLines(int mode) {
    if (mode == kWaitingLines) {
        for (size_t i = 0; i < parkingLinesBrown.size(); ++i) {
            showLine(parkingLinesBrown, i, true);
            showLine(parkingLinesGreen, i, false);
            co_await platform::waitSeconds(brownStep);
        }
        // Reached after the pause that follows the last brown line: with 4 lines at 0.5 s, 2
        // seconds after the start. An empty row gets here without waiting.
        tint(active);
    } else if (mode == kUsedLines) {
        for (size_t i = 0; i < parkingLinesGreen.size(); ++i) {
            showLine(parkingLinesBrown, i, false);
            showLine(parkingLinesGreen, i, true);
            co_await platform::waitSeconds(greenStep);
        }
        // The border keeps its tint while the green row fills and is switched off after the last
        // pause, so 4 lines at 0.3 s leave it visible for about 1.2 seconds.
        for (const auto& r : OuterLines)
            if (auto* img = r.get()) img->object().setActive(false);
    }
}

}  // namespace parkline
