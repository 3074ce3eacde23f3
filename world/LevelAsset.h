// The level asset file: one JSON object {"models": [records]} per level, each
// record {"name", "modelNumber", "position" [x,y,z], "rotation" [x,y,z,w],
// "scale" [x,y,z]} in that field order, values as 32-bit numbers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "world/ScriptableLevel.h"

namespace parkline {

class LevelAsset {
public:
    // The asset text: one record per line, floats in their shortest exact
    // 32-bit form, so a re-recording that changes nothing writes the same bytes.
    static std::string toText(const ScriptableLevel& level);

    // Reads the records' shape (fields, types, 32-bit ranges). On failure
    // returns false with `error` as "record <i>: <reason>" or "<reason>".
    static bool fromJson(const nlohmann::json& json, ScriptableLevel& out, std::string& error);
};

}  // namespace parkline
