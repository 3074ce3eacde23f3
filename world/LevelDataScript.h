// Per-level descriptor kept with a layout for the authoring tool: spawn
// anchor, floor material number and scene name. The game reads none of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace parkline {

class LevelDataScript : public platform::Component {
public:
    std::string_view className() const override { return "LevelDataScript"; }

    platform::Ref<platform::GameObject> Spawnpoint;
    int32_t FloorMatNo = 0;
    std::string SceneName;
};

}  // namespace parkline
