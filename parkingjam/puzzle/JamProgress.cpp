/*
 * Reads and writes level, coin and skin progress straight in the preference store, with no copy
 * held here. Finishing levels earns the coins that buying a skin spends.
 */
#include "parkingjam/puzzle/JamProgress.h"

#include <algorithm>

namespace jam {

bool JamProgress::owns(int skin) const {
    return skin == 0 || (skin > 0 && prefs_.getInt(ownedKey(skin)) == 1);
}

int JamProgress::recordFinish(int index, int stars) {
    int paid = 0;
    prefs_.atomically([&] {
        // Replays pay nothing. With level 4 reached, finishing index 4 with 2 stars stores 5 and
        // pays 20.
        if (index < levelReached()) return;
        paid = kCoinsPerStar * std::clamp(stars, 0, 3);
        prefs_.setInt(kLevel, index + 1);
        prefs_.setInt(kCoins, coins() + paid);
    });
    return paid;
}

bool JamProgress::buySkin(int skin, int price) {
    if (skin <= 0 || owns(skin) || price < 0 || coins() < price) return false;
    prefs_.atomically([&] {
        prefs_.setInt(kCoins, coins() - price);
        prefs_.setInt(ownedKey(skin), 1);
        prefs_.setInt(kSkin, skin);
    });
    return true;
}

bool JamProgress::wearSkin(int skin) {
    if (!owns(skin)) return false;
    prefs_.setInt(kSkin, skin);
    return true;
}

}  // namespace jam
