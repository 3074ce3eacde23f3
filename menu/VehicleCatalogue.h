// The garage's vehicle file (data/vehicles.json): for each vehicle its name,
// coin price, rewarded advertisements that unlock it, and the option lists
// of its seven customization families. Paint patterns are named ("stripes",
// "checks", "camouflage", "carbon") and drawn in code.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "menu/vehicledata.h"

namespace parkline {

struct VehicleOptions {
    std::string name;
    int price = 0;
    int adsRequired = 0;
    std::vector<vehicledata::texture> paint;
    std::vector<glm::vec4> windowTint, rim, caliper, spoiler;
    std::vector<glm::vec2> camber, suspension;
};

struct VehicleCatalogueLoad;

class VehicleCatalogue {
public:
    std::vector<VehicleOptions> vehicles;  // by vehicle index

    // Every problem is refused with a message naming the file and the entry.
    static VehicleCatalogueLoad load(const std::filesystem::path& file);
    static VehicleCatalogueLoad fromJson(const nlohmann::json& json, const std::string& source);
    // The game's file, read once; a refused file is logged and leaves the
    // catalogue empty (every vehicle then has only its neutral option).
    static const VehicleCatalogue& game();

    // The entry of vehicle `index`, or nullptr (logged, naming the vehicle)
    // when the file has none.
    const VehicleOptions* vehicle(int index) const;
    // Fills the option lists of `data` for vehicle `index`; without an entry
    // every family gets one neutral option 0.
    void fill(vehicledata& data, int index) const;
    // The largest option list of a family over all vehicles.
    int mostOptions(state::Family f) const;
};

struct VehicleCatalogueLoad {
    std::optional<VehicleCatalogue> catalogue;
    std::string error;
    explicit operator bool() const { return catalogue.has_value(); }
};

}  // namespace parkline
