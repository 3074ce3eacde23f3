// The places a generated level is set in; each dresses the same lanes with
// its own scenery.
#pragma once

#include <string_view>

namespace parkline {

enum class Setting { OpenCarPark, CityBlock, Port, Garage };

constexpr int kSettingCount = 4;

constexpr std::string_view settingName(Setting s) {
    constexpr std::string_view names[] = {"open car park", "city block", "port",
                                          "multi-storey garage"};
    return names[static_cast<int>(s)];
}

}  // namespace parkline
