#include "app/AuthorCommand.h"

#include <cstdio>

#include "content/GameCatalogue.h"
#include "content/PropTemplates.h"
#include "platform/data/TextFile.h"
#include "platform/log/Log.h"
#include "world/LevelAsset.h"
#include "world/LevelAssetLoader.h"
#include "world/LevelRecorder.h"

namespace parkline {

namespace {

// Bad input is refused with exit code 2, as everywhere on the command line;
// a write that fails exits 1.
constexpr int kRefused = 2, kFailed = 1;

int refuse(const std::string& message, int code = kRefused) {
    platform::Log::error(message);
    std::fprintf(stderr, "%s\n", platform::Log::printable(message).c_str());
    return code;
}

}  // namespace

int runAuthor(const std::string& layout, const std::string& out) {
    const auto& catalogue = GameCatalogue::get();
    PropTemplates::registerGameProps(catalogue);
    auto recorded = LevelRecorder::record(layout);
    if (!recorded) return refuse(recorded.error);
    // Bays are the mode table's concern (races have none); the rest is
    // checked here so no unplaceable record reaches an asset.
    auto checked = LevelAssetLoader::check(*recorded.level, layout, catalogue, true);
    if (!checked) {
        std::fprintf(stderr, "%s\n",
                     platform::Log::printable(checked.error).c_str());  // already logged
        return kRefused;
    }
    std::string why;
    if (!platform::TextFile::replace(out, LevelAsset::toText(*recorded.level), why))
        return refuse(why, kFailed);
    platform::Log::info("Recorded " + std::to_string(recorded.level->models.size()) +
                        " records from " + layout + " into " + out);
    return 0;
}

}  // namespace parkline
