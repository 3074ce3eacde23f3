#include "app/AuthorCommand.h"

#include <cstdio>

#include "app/CommandExit.h"
#include "content/GameCatalogue.h"
#include "content/PropTemplates.h"
#include "platform/data/TextFile.h"
#include "platform/log/Log.h"
#include "world/LevelAsset.h"
#include "world/LevelAssetLoader.h"
#include "world/LevelRecorder.h"

namespace parkline {

int runAuthor(const std::string& layout, const std::string& out) {
    const auto& catalogue = GameCatalogue::get();
    PropTemplates::registerGameProps(catalogue);
    auto recorded = LevelRecorder::record(layout);
    if (!recorded) return CommandExit::refuse(recorded.error);
    // Bays are the mode table's concern (races have none); the rest is
    // checked here so no unplaceable record reaches an asset.
    auto checked = LevelAssetLoader::check(*recorded.level, layout, catalogue, true);
    if (!checked) {
        std::fprintf(stderr, "%s\n",
                     platform::Log::printable(checked.error).c_str());  // already logged
        return CommandExit::kRefused;
    }
    std::string why;
    if (!platform::TextFile::replace(out, LevelAsset::toText(*recorded.level), why))
        return CommandExit::refuse(why, CommandExit::kFailed);
    platform::Log::info("Recorded " + std::to_string(recorded.level->models.size()) +
                        " records from " + layout + " into " + out);
    return 0;
}

}  // namespace parkline
