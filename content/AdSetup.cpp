/*
 * Decides whether a run gets a local advertising service, hands it to the engine and writes the
 * text of its cards. The two entry points turn the --ads choice into a config and pass it to
 * install, which hooks promo in as the card source. As promo reads the saved progress afresh on
 * each call, an item drops out of the offers once it is owned or open.
 */
#include "content/AdSetup.h"

#include <array>
#include <memory>

#include "content/VehicleTemplates.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "state/ModeKeys.h"
#include "state/VehicleKeys.h"

namespace parkline {

namespace {

using platform::AdPromo;

// Card colours, one per promoted item in turn.
constexpr std::array<glm::vec4, 4> kPalette = {
    glm::vec4{1.0f, 0.55f, 0.1f, 1}, glm::vec4{0.2f, 0.55f, 0.95f, 1},
    glm::vec4{0.25f, 0.78f, 0.3f, 1}, glm::vec4{0.92f, 0.26f, 0.22f, 1}};

struct ClosedMode {
    int index;
    const char* name;
};
constexpr ClosedMode kClosedModes[] = {
    {1, "Hard mode"}, {2, "VIP truck mode"}, {4, "Steering mode"}, {5, "Race mode"}};

}  // namespace

std::optional<platform::LocalAdConfig> AdSetup::fromFile(const std::string& file) {
    auto load = platform::LocalAdConfig::read(file);
    if (!load.config) {
        platform::Log::error("Advertising settings refused, the game runs without advertising: " +
                             load.error);
        return std::nullopt;
    }
    return load.config;
}

platform::LocalAdService& AdSetup::install(platform::Engine& engine,
                                           const platform::LocalAdConfig& config) {
    auto service = std::make_unique<platform::LocalAdService>(engine, config);
    // The lambda keeps its own count, from 0, so successive calls step through the offers. It
    // holds the engine by reference, so the engine must outlive it.
    service->setPromo([&engine, shown = 0]() mutable { return promo(engine.prefs(), shown++); });
    // Taken before the move, which leaves the pointer null.
    auto& s = *service;
    platform::AdServiceHost::install(engine, std::move(service));
    return s;
}

platform::LocalAdService* AdSetup::forPlay(platform::Engine& engine, const std::string& choice) {
    if (choice == off) return nullptr;
    auto config = fromFile(choice.empty() ? platform::AssetPath::of(defaultFile).string() : choice);
    return config ? &install(engine, *config) : nullptr;
}

platform::LocalAdService* AdSetup::forScenario(platform::Engine& engine,
                                               const std::string& choice) {
    if (choice.empty()) return &install(engine, platform::LocalAdConfig::scenarioDefaults());
    return forPlay(engine, choice);
}

AdPromo AdSetup::promo(const platform::PrefStore& prefs, int shown) {
    std::vector<AdPromo> offers;
    const auto vehicles = VehicleTemplates::vehicles();
    for (int n = 1; n < static_cast<int>(vehicles.size()); ++n)
        if (prefs.getInt(state::VehicleKeys::owned(n)) == 0)
            offers.push_back({"The " + vehicles[size_t(n)].name + " is waiting",
                              "Unlock it in the garage", "icon_car", glm::vec4(0)});
    // Closed modes join the same list after the unowned vehicles, so both kinds take turns.
    for (const ClosedMode& m : kClosedModes)
        if (prefs.getInt(state::ModeKeys::open(m.index)) == 0)
            offers.push_back({std::string(m.name) + " awaits", "Finish levels to open it",
                              "icon_flag", glm::vec4(0)});
    // Also keeps the modulo below from dividing by zero.
    if (offers.empty()) offers.push_back({"Parkline", "Park it perfectly", "icon_star", {}});
    // With five offers, a count of 6 picks offer 1 in colour 1, and offer 4 wraps round to colour
    // 0.
    const size_t i = static_cast<size_t>(shown) % offers.size();
    AdPromo p = offers[i];
    p.color = kPalette[i % kPalette.size()];
    return p;
}

}  // namespace parkline
