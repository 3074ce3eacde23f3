// A level list's scrolling view: buttons in columns of `rows`, slid
// sideways by a scroll bar. The interface draws without clipping, so only
// the columns inside the view are shown.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollBar.h"

namespace parkline {

class LevelStrip : public platform::Component {
public:
    std::string_view className() const override { return "LevelStrip"; }

    platform::Ref<platform::ScrollBar> bar;
    std::vector<platform::Ref<platform::GameObject>> items;
    int rows = 2;
    int visibleColumns = 8;
    glm::vec2 cell{200, 190};

    int columns() const { return (static_cast<int>(items.size()) + rows - 1) / rows; }
    // The scroll value that brings item i (from 0) into view.
    float valueShowing(int i) const;

    void start() override { place(); }
    void update() override;

private:
    void place();
    float placedAt_ = -1;
};

}  // namespace parkline
