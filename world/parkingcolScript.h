// A bay's trigger volume that hides the guide lines while an "ignore"
// collider is inside it and restarts them when it leaves.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/ParkingArea.h"

namespace parkline {

class parkingcolScript : public platform::Component {
public:
    std::string_view className() const override { return "parkingcolScript"; }

    platform::Ref<ParkingArea> script;
    std::vector<platform::Ref<platform::GameObject>> objects;  // kept, unused

    void HideObjects();
    void ShowObjects();

    void onTriggerEnter(const platform::Contact& c) override;
    void onTriggerExit(const platform::Contact& c) override;
};

}  // namespace parkline
