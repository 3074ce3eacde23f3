/*
 * Runs a layout through a temporary engine and returns the records that the editor component
 * writes into a local level; a layout that cannot be built gives its error and no level.
 */
#include "world/LevelRecorder.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "world/LayoutReader.h"
#include "world/levelsEditor.h"

namespace parkline {

LevelRecorder::Result LevelRecorder::record(const std::filesystem::path& layout) {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine(prefs, device);
    auto built = LayoutReader::read(engine, layout);
    if (!built.root) return {std::nullopt, built.error};
    ScriptableLevel level;
    auto& editor = built.root->addComponent<levelsEditor>();
    // The editor writes through this pointer, so it must be set before the calls below.
    editor.level = &level;
    editor.deleteList();
    editor.setArray();
    editor.saveData();
    return {std::move(level), {}};
}

}  // namespace parkline
