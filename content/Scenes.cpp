/*
 * Lists the scenes in build order and gives an engine that list, its permitted web pages and a
 * busy indicator.
 */
#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/MenuScene.h"
#include "content/ParkingJamScene.h"
#include "content/SplashScene.h"
#include "platform/device/Device.h"
#include "platform/ui/BusyIndicator.h"

namespace parkline {

std::vector<platform::SceneEntry> Scenes::buildList() {
    return {
        SplashScene::entry(),
        MenuScene::entry(),
        GameScene::entry(),
        ParkingJamScene::entry(),
    };
}

void Scenes::install(platform::Engine& engine) {
    engine.setBuildList(buildList());
    engine.device().allowUrls({PARKLINE_STORE_URL, PARKLINE_PRIVACY_URL});
    // Added only when absent, so installing twice on one engine keeps a single indicator.
    if (!engine.system<platform::BusyIndicator>())
        engine.addSystem<platform::BusyIndicator>(engine);
}

}  // namespace parkline
