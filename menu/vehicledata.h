// A vehicle's looks and wheel presets: the option lists of the seven
// customization families, the shared materials they recolour and the wheels
// the camber and suspension presets change. Sits on the garage display copy
// and on the driveable copy alike; half a second after it first shows it
// applies the vehicle's stored selections.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "state/VehicleKeys.h"

namespace parkline {

class vehicledata : public platform::Component {
public:
    using MaterialRef = std::shared_ptr<platform::Material>;

    // One body paint option.
    struct texture {
        glm::vec2 tiling{1.0f};
        std::shared_ptr<platform::Texture> Texture;  // none: plain colour
        glm::vec4 color{1.0f};
        glm::vec4 btnColor{1.0f};
        glm::vec4 bodycolor2{1.0f};
        std::string btnTexture;  // sprite on the shop's option button; "" for none
    };

    static constexpr double kApplyDelay = 0.5;

    vehicledata();
    std::string_view className() const override { return "vehicledata"; }

    std::vector<glm::vec4> windowTintColor, rimcolor, calipercolor, spoilercolor;
    std::vector<MaterialRef> bodymaterial, bodymaterial2, WindowTintmaterial, rimmaterial,
        spoilermaterial, calipermaterial;
    std::vector<texture> Texture;
    std::vector<glm::vec2> camber, suspension;
    platform::Ref<platform::VehicleController> controller;
    // The wheels when there is no controller (the showroom's copies drive
    // nothing), front-left, front-right, rear-left, rear-right.
    std::array<platform::Ref<platform::VehicleWheel>, 4> wheels;
    int no = 0;
    bool menu = false;
    std::vector<platform::Ref<platform::GameObject>> lights;

    void setBodyTexture(int no);
    void setWindowTintColor(int no);
    void setRimColor(int no);
    void setcaliperColor(int no);
    void setSpoilerColor(int no);
    void setCamberSettings(int no);
    void setSuspensionSettings(int no);
    void setvalues();
    void CheckLights();

    // Options of a family on this vehicle.
    int optionCount(state::Family f) const;
    // Applies option `option` of family `f` (the operations above, by family).
    void apply(state::Family f, int option);

    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    platform::VehicleWheel* wheel(int i) const;
    // `option` when it is one of the list's `count` entries; else 0, with an
    // error naming the vehicle and `what`.
    int valid(int option, int count, const std::string& what) const;
    void recolour(const std::vector<MaterialRef>& materials, const std::vector<glm::vec4>& colours,
                  int option, const char* what);
    void scheduleValues();

    bool applied_ = false;  // the stored selections have been applied once
};

}  // namespace parkline
