// A parking bay's look: border tint by state and two rows of guide lines that
// light up one after the other. The parking decision is the player vehicle's;
// the level controller counts the bay.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class GameObject;
class SpriteView;
}  // namespace platform

namespace parkline {

class ParkingArea : public platform::Component {
public:
    static constexpr double brownStep = 0.5;  // seconds between waiting lines
    static constexpr double greenStep = 0.3;  // seconds between used lines

    std::string_view className() const override { return "ParkingArea"; }

    std::vector<platform::Ref<platform::SpriteView>> OuterLines;
    std::vector<platform::Ref<platform::GameObject>> parkingLinesBrown;
    std::vector<platform::Ref<platform::GameObject>> parkingLinesGreen;
    glm::vec4 simple{1, 1, 1, 1};
    glm::vec4 active{0, 1, 0, 1};
    glm::vec4 parking{0, 0, 1, 1};
    glm::vec4 parked{1, 1, 0, 1};

    // Makes the bay the waiting target: hides both rows, then shows the brown
    // row line by line and turns the border `active`.
    void set();
    // Hides both rows; a running line routine goes on.
    void hide();
    // The car, inside the inner area, touches a line again.
    void setOnParking();
    // The car stands wholly inside.
    void OnParking();
    // The bay has been used: green row line by line, then the border hides.
    void parkedSucessfully();
    // The authoring reset: every border image `simple`.
    void reset();

    // The inner area (direct child tagged "finishline"), or nullptr.
    platform::GameObject* innerArea() const;

private:
    // setLines' modes: the waiting (brown) row, or the used (green) one.
    static constexpr int kWaitingLines = 1;
    static constexpr int kUsedLines = 2;
    platform::Routine setLines(int mode);
    void tint(const glm::vec4& colour);
    void showLine(const std::vector<platform::Ref<platform::GameObject>>& row, size_t i, bool on);
};

}  // namespace parkline
