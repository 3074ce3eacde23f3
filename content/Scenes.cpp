#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/ParkingJamScene.h"
#include "platform/device/Device.h"

namespace parkline {
namespace {

// Scenes not built yet: a root named after the scene, so loads and
// scenario checks see where the game is.
void placeholder(platform::Engine& engine) {
    engine.createObject(engine.activeScene());
}

}  // namespace

std::vector<platform::SceneEntry> Scenes::buildList() {
    return {
        {"splash", placeholder},
        {"MainMenu", placeholder},
        GameScene::entry(),
        ParkingJamScene::entry(),
    };
}

void Scenes::install(platform::Engine& engine) {
    engine.setBuildList(buildList());
    engine.device().allowUrls({PARKLINE_STORE_URL, PARKLINE_PRIVACY_URL});
}

}  // namespace parkline
