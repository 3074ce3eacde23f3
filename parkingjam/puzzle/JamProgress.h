// The puzzle's own saved progress in the preference store, under keys no
// other part of the game uses: the level reached, its coins and car skins.
// Progress and the coins it pays are written in one atomic group.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace jam {

class JamProgress {
public:
    // Index (from 0) of the level to play next.
    static constexpr std::string_view kLevel = "pjLevel";
    static constexpr std::string_view kCoins = "pjCoins";
    // Index of the skin the cars wear; skin 0 is always owned.
    static constexpr std::string_view kSkin = "pjSkin";
    // + skin index: 1 once bought.
    static constexpr std::string_view kSkinOwnedPrefix = "pjSkinOwned";
    static constexpr int kCoinsPerStar = 10;

    explicit JamProgress(platform::PrefStore& prefs) : prefs_(prefs) {}

    int levelReached() const { return prefs_.getInt(kLevel); }
    int coins() const { return prefs_.getInt(kCoins); }
    int skin() const { return prefs_.getInt(kSkin); }
    bool owns(int skin) const;
    static std::string ownedKey(int skin) {
        return std::string(kSkinOwnedPrefix) + std::to_string(skin);
    }

    // Level `index` finished with `stars` (0 for a skip): the first time a
    // level is passed it raises the level reached and pays kCoinsPerStar per
    // star, in one group. Returns the coins paid.
    int recordFinish(int index, int stars);
    // Buys and wears the skin when it is not owned and the coins suffice.
    bool buySkin(int skin, int price);
    // Wears an owned skin.
    bool wearSkin(int skin);

private:
    platform::PrefStore& prefs_;
};

}  // namespace jam
