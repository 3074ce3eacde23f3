// libFuzzer entry for the level reader: the text of a level asset through the
// bounded JSON reader, the record reader and the whole-level checks. A level
// that is accepted must hold to the format, or the run stops.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/data/JsonFile.h"
#include "platform/log/Log.h"
#include "world/LevelAsset.h"
#include "world/LevelAssetLoader.h"

namespace {

// Built once, on the first call, and shared by the loader's check and by `sound`, so both judge
// model numbers by the same list.
const parkline::TemplateCatalogue& catalogue() {
    static const parkline::TemplateCatalogue c = [] {
        parkline::TemplateCatalogue t;
        for (int n : {3,  16, 18, 19, 23,  24,  25,  26,  27,  30,  31,  32,  33, 42,
                      43, 55, 74, 84, 103, 184, 333, 380, 381, 382, 390, 700, 701})
            t.add(n, "template " + std::to_string(n), nullptr);
        return t;
    }();
    return c;
}

// Tests again, apart from the loader, what an accepted level must hold to; false means the loader
// let something through.
bool sound(const parkline::ScriptableLevel& level) {
    if (level.models.size() > parkline::LevelAssetLoader::maxRecords) return false;
    for (const auto& d : level.models) {
        // A record of all zeros is an empty slot. It has to be skipped here, as its rotation of
        // length 0 would fail the unit length test below.
        const bool blank =
            d.modelNumber == 0 && d.rotation == glm::quat(0, 0, 0, 0) && d.scale == glm::vec3(0);
        if (blank) continue;
        // Written as a negated "less than" so that a NaN length, which compares false with
        // everything, is turned down too.
        if (!(std::abs(glm::length(d.rotation) - 1.0f) < 1e-4f)) return false;
        if (!(d.scale.x > 0 && d.scale.y > 0 && d.scale.z > 0)) return false;
        if (d.modelNumber != 0 && !catalogue().contains(d.modelNumber)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::Log::setConsole(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto json =
        platform::JsonFile::parse(text, "fuzz.json", parkline::LevelAssetLoader::maxFileBytes);
    // Text that is refused is a normal outcome, so the run goes on to the next input.
    if (!json.json) return 0;
    parkline::ScriptableLevel level;
    std::string why;
    if (!parkline::LevelAsset::fromJson(*json.json, level, why)) return 0;
    auto checked =
        parkline::LevelAssetLoader::check(std::move(level), "fuzz.json", catalogue(), true);
    // The trap kills the process, which makes libFuzzer report this input as a crash.
    if (checked && !sound(*checked.level)) __builtin_trap();
    if (checked) (void)parkline::LevelAsset::toText(*checked.level);
    return 0;
}
