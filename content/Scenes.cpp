#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/MenuScene.h"
#include "content/SplashScene.h"
#include "platform/device/Device.h"
#include "platform/ui/BusyIndicator.h"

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
        SplashScene::entry(),
        MenuScene::entry(),
        GameScene::entry(),
        {"Zede Viv", placeholder},
    };
}

void Scenes::install(platform::Engine& engine) {
    engine.setBuildList(buildList());
    engine.device().allowUrls({PARKLINE_STORE_URL, PARKLINE_PRIVACY_URL});
    if (!engine.system<platform::BusyIndicator>())
        engine.addSystem<platform::BusyIndicator>(engine);
}

}  // namespace parkline
