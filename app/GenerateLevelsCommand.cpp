/*
 * Produces levels by generate, record and prove, inside a temporary mirror of the data folder.
 * Sizes measured from instantiated templates shape the parameters, and each attempt hands the
 * generator another seed. A staged level is driven by a child process running check-levels, whose
 * exit code and printed line come back as a Proof; for races the printed times also tune the
 * opponent's speed. Files reach the real data folder after a passing proof, and the in-memory mode
 * table then carries that level on to the next one.
 */
#include "app/GenerateLevelsCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandExit.h"
#include "content/GameCatalogue.h"
#include "content/LevelAutopilot.h"
#include "content/PropTemplates.h"
#include "content/VehicleTemplates.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/ModeTableText.h"
#include "levelgen/RaceGenerator.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/data/TextFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "world/LevelAsset.h"
#include "world/LevelAssetLoader.h"
#include "world/LevelRecorder.h"
#include "world/MechanismRecords.h"
#include "world/ParkingArea.h"
#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

namespace fs = std::filesystem;

namespace {

constexpr int kVipMode = 2;
constexpr int kRaceMode = 5;
constexpr int kBalanceRuns = 3;        // proving runs that may set the opponent's speed
constexpr double kCloseEnough = 0.05;  // off the wanted share of the drive

using platform::GameObject;

// Gives the size of the first box whose trigger flag matches, so with trigger set it measures a
// zone and not a solid. Without a match the result is zero, which readCarrier takes as "no deck".
glm::vec3 solidSize(GameObject& o, bool trigger) {
    std::vector<platform::BoxCollider*> boxes;
    o.collectInChildren(boxes, true);
    for (const auto* b : boxes)
        if (b->trigger() == trigger) return b->size();
    return glm::vec3(0);
}

// A carrier's deck (platform or elevator) and where its car zone begins,
// in metres from the deck's middle.
void readCarrier(platform::Engine& e, int32_t number, float& width, float& length, float& near) {
    // An unknown number or a carrier without a solid box returns early and leaves the three
    // outputs as they were, so the caller's FitMeasures keeps its initial values.
    const auto* entry = GameCatalogue::get().entry(number);
    if (!entry) return;
    GameObject& o = e.instantiate(entry->tmpl);
    const glm::vec3 deck = solidSize(o, false);
    if (deck.x <= 0) return;
    width = deck.x;
    length = deck.z;
    std::vector<platform::BoxCollider*> boxes;
    o.collectInChildren(boxes, true);
    // The zone's near edge is its centre relative to the deck, less half its length: a zone 4 m
    // long centred 1 m past the deck's middle begins at 1 - 2 = -1. With several trigger boxes the
    // last one sets the value.
    for (const auto* b : boxes)
        if (b->trigger())
            near = b->object().worldPose().position.z - o.position().z - b->size().z * 0.5f;
}

// The vehicle, its bay and its parked neighbours, as the game builds them.
FitMeasures readFit(bool truck) {
    // Measuring happens in an engine of its own over an in-memory store, so the player's saves are
    // not involved. Both live until the function returns, and only plain numbers leave it in fit.
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine e(prefs, device);
    const TemplateCatalogue& catalogue = GameCatalogue::get();
    FitMeasures fit;
    fit.truck = truck;
    GameObject& car = e.instantiate(truck ? VehicleTemplates::SecondmodeTruck()
                                          : VehicleTemplates::vehicles().front());
    const LevelAutopilot::Shape shape = LevelAutopilot::shapeOf(car);
    fit.vehicleWidth = shape.footprint.x;
    fit.vehicleLength = shape.footprint.y;
    fit.turnRadius = shape.turnRadius();
    const auto* bayEntry =
        catalogue.entry(truck ? TemplateRoles::kTruckParkingBay : TemplateRoles::kParkingBay);
    if (bayEntry) {
        GameObject& bay = e.instantiate(bayEntry->tmpl);
        if (auto* area = bay.getComponent<ParkingArea>(); area && area->innerArea()) {
            const glm::vec3 inner = solidSize(*area->innerArea(), true);
            fit.bayWidth = inner.x;
            fit.bayLength = inner.z;
        }
    }
    // Containers (long side along x) stand beside the truck, cars beside cars.
    const auto* parked =
        catalogue.entry(truck ? SceneryNumbers::kContainerGrey : SceneryNumbers::kParkedCar);
    if (parked) {
        const glm::vec3 s = solidSize(e.instantiate(parked->tmpl), false);
        // The axes swap for the truck because its neighbour lies across: a container 6 m along x
        // and 2.4 m along z gives a parked width of 2.4 and a length of 6.
        fit.parkedWidth = truck ? s.z : s.x;
        fit.parkedLength = truck ? s.x : s.z;
    }
    readCarrier(e, TemplateRoles::kMovingPlatform, fit.platformWidth, fit.platformLength,
                fit.platformZoneNear);
    readCarrier(e, MechanismRecords::elevator, fit.liftWidth, fit.liftLength, fit.liftZoneNear);
    return fit;
}

// Millimetres, written short: 0.2 rather than 0.20000000298.
double tidy(float v) {
    // The division has to be done in double. 0.2f widens to 0.20000000298, scales to about
    // 200.000003, rounds to 200 and ends as the double 0.2, which prints short; a float result
    // would bring the tail back when written as JSON.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// Pads to at least two digits, so level 7 of mode 2 becomes m2_l07 and the files sort in level
// order up to 99.
std::string two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

int refuse(const std::string& message, int code) {
    return CommandExit::refuse(message, code, "generate-levels: ");
}

// Attempt 0 uses the given seed itself and each later one adds 7919, so seed 1 tries 1, 7920,
// 15839 and so on, and the same options repeat the same series. Overrides replace the curve's
// values before the minimum length is taken, so that the length accounts for the turns and slalom
// asked for. A path length given by the user is kept as it is.
LevelParams paramsFor(const GenerateOptions& o, const FitMeasures& fit, int level, int attempt) {
    LevelParams p =
        LevelParams::forLevel(o.mode, level, o.seed + static_cast<uint64_t>(attempt) * 7919u);
    if (o.laneRatio) p.laneRatio = *o.laneRatio;
    if (o.bayGap) p.bayGap = *o.bayGap;
    if (o.pathLength) p.pathLength = *o.pathLength;
    if (o.turns) p.turns = *o.turns;
    if (o.bays) p.bays = *o.bays;
    if (o.slalomCones) p.slalomCones = *o.slalomCones;
    if (o.gates) p.gates = *o.gates;
    // The comma keeps both assignments under the one condition. If a parallel gap and a bay angle
    // are both given, the angle comes later and decides the kind of lane bay.
    if (o.parallelGap) p.laneBay = LaneBay::Parallel, p.parallelGap = *o.parallelGap;
    if (o.bayAngle) p.laneBay = LaneBay::Reverse, p.bayAngle = *o.bayAngle;
    if (o.rampSlope) p.rampSlope = *o.rampSlope;
    if (o.rampHeight) p.rampHeight = *o.rampHeight;
    // The curve's length is the least; turns and a slalom may need more lane.
    if (!o.pathLength) p.pathLength = std::max(p.pathLength, p.minimumLength(fit) + 8.0f);
    return p;
}

// The race counterpart of paramsFor, with the same seed steps. layOut runs last because it has to
// work from the overridden values, and its flag says whether the length was left open.
RaceParams raceParamsFor(const GenerateOptions& o, const FitMeasures& fit, int level, int attempt) {
    RaceParams p =
        RaceParams::forLevel(level, o.seed + static_cast<uint64_t>(attempt) * 7919u, fit);
    if (o.laneRatio) p.laneRatio = *o.laneRatio;
    if (o.pathLength) p.length = *o.pathLength;
    if (o.turns) p.turnCount = *o.turns;
    p.layOut(fit, !o.pathLength);
    return p;
}

// The level's parameters refused, or "".
std::string refusalOf(const GenerateOptions& o, const FitMeasures& fit, int level) {
    // Attempt 0 stands for all attempts here, since the later ones differ only in the seed passed
    // in.
    if (o.mode != kRaceMode) return paramsFor(o, fit, level, 0).refusal(fit);
    if (o.bayGap || o.bays || o.slalomCones || o.gates)
        return "--bay-gap, --bays, --slalom and --gates: a race has none";
    return raceParamsFor(o, fit, level, 0).refusal(fit);
}

// Returns the race type for every mode so that the main loop handles one kind of result. For
// parking modes just the base part is filled; the opponent's fields keep their defaults and are
// not written to the table.
GeneratedRace make(const GenerateOptions& o, const FitMeasures& fit, int level, int attempt) {
    if (o.mode == kRaceMode)
        return RaceGenerator::generate(raceParamsFor(o, fit, level, attempt), fit);
    GeneratedRace out;
    static_cast<GeneratedLevel&>(out) =
        LevelGenerator::generate(paramsFor(o, fit, level, attempt), fit);
    return out;
}

// The speed is a separate argument because balancing changes it between runs while the generated
// path stays the same.
nlohmann::ordered_json raceEntry(const GeneratedRace& made, float speed) {
    nlohmann::ordered_json path = nlohmann::ordered_json::array();
    for (const glm::vec3& p : made.opponentPath)
        path.push_back({tidy(p.x), tidy(p.y), tidy(p.z)});
    return {{"AiDir", true}, {"carSpeed", tidy(speed)}, {"path", path}};
}

// The player's and the opponent's seconds in a race's check line, if both are there.
bool raceTimes(const std::string& output, double& driven, double& opponent) {
    // Reads the number after the first ": " and the one after ", opponent ", which is 11
    // characters long. A line such as "...: 62.5 s, opponent 58.1 s" would give 62.5 and 58.1, as
    // strtod stops at the first character that is not part of a number. Text without a number
    // gives 0 and is turned down, so callers can divide by the driven time.
    const size_t colon = output.find(": ");
    const size_t at = output.find(", opponent ");
    if (colon == std::string::npos || at == std::string::npos) return false;
    driven = std::strtod(output.c_str() + colon + 2, nullptr);
    opponent = std::strtod(output.c_str() + at + 11, nullptr);
    return driven > 0 && opponent > 0;
}

// A file that cannot be opened gives an empty string, which the JSON parse in runGenerateLevels
// then rejects.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the data folder for one proving run: links to everything but the
// mode table and the two level folders, whose files are linked one by one.
class Staging {
public:
    explicit Staging(const fs::path& data) : data_(data) {
        // The process id keeps runs at the same time apart. Clearing the folder first drops what
        // an earlier process with the same id may have left behind, which would make the links
        // below fail as already existing.
        root_ = fs::temp_directory_path() / ("parkline-levels-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            // The table is left out of the mirror, so stageEntry must put one there before prove
            // is called.
            if (name == "modes.json") continue;
            if (name == "levels" || name == "layouts") {
                // The level folders are real directories, not links, because a file put into a
                // linked folder would land in the data folder itself.
                fs::create_directories(root_ / name);
                for (const auto& f : fs::directory_iterator(entry.path()))
                    fs::create_symlink(f.path(), root_ / name / f.path().filename());
            } else {
                fs::create_symlink(entry.path(), root_ / name);
            }
        }
    }
    ~Staging() {
        // Removing the tree deletes the links and not the files they point to. The error code
        // keeps a failed removal from throwing out of the destructor. Setting
        // PARKLINE_KEEP_STAGING to any value leaves the folder for inspection.
        std::error_code ignored;
        if (!std::getenv("PARKLINE_KEEP_STAGING")) fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    // Removes the link before writing, so the new text becomes a file of the staging folder and
    // cannot go through the link into the real data. Having nothing to remove is fine, hence the
    // ignored error.
    bool put(const std::string& relative, const std::string& text, std::string& why) {
        std::error_code ignored;
        fs::remove(root_ / relative, ignored);  // a link to the data folder's file
        return platform::TextFile::replace(root_ / relative, text, why);
    }

private:
    fs::path data_, root_;
};

struct Proof {
    bool passed = false;
    std::string output;  // what the run printed (and was shown)
};

// Proves the staged level in a run of its own, with the staged data folder.
Proof prove(const Staging& staging, int mode, int level) {
    // Runs the very binary that is running now, so the proof uses the same game code as the
    // generator. The environment variable points that child at the staged folder, and the quotes
    // let both paths contain spaces.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string command = "PARKLINE_ASSETS='" + staging.root().string() + "' '" +
                                self.string() + "' check-levels --mode " + std::to_string(mode) +
                                " --level " + std::to_string(level);
    Proof proof;
    // The pipe carries the child's standard output alone; its error messages go straight to the
    // terminal and are not in proof.output. If the child cannot be started, the proof stays failed
    // with no output.
    FILE* run = ::popen(command.c_str(), "r");
    if (!run) return proof;
    char line[4096];
    while (std::fgets(line, sizeof line, run)) {
        proof.output += line;
        std::fputs(line, stdout);
    }
    // pclose gives the wait status, which is 0 only for a normal exit with code 0, the code
    // check-levels returns when no level failed.
    proof.passed = ::pclose(run) == 0;
    return proof;
}

}  // namespace

int runGenerateLevels(const GenerateOptions& o) {
    if (o.mode == 3 || o.mode < 0 || o.mode > kRaceMode)
        return refuse("--mode " + std::to_string(o.mode) +
                          ": levels are generated for the parking modes 0, 1, 2 and 4 and the "
                          "races of mode 5",
                      CommandExit::kRefused);
    if (o.from < 1 || o.to < o.from)
        return refuse("--from " + std::to_string(o.from) + " --to " + std::to_string(o.to) +
                          ": need 1 <= from <= to",
                      CommandExit::kRefused);
    const auto& catalogue = GameCatalogue::get();
    PropTemplates::registerGameProps(catalogue);
    const FitMeasures fit = readFit(o.mode == kVipMode);
    // Every level's parameters first: a refusal writes nothing.
    for (int level = o.from; level <= o.to; ++level)
        if (const std::string why = refusalOf(o, fit, level); !why.empty())
            return refuse(
                "mode " + std::to_string(o.mode) + " level " + std::to_string(level) + ": " + why,
                CommandExit::kRefused);

    const fs::path data = platform::AssetPath::root();
    const fs::path tableFile = data / "modes.json";
    // With exceptions off, bad text comes back as a discarded value. The ordered type keeps the
    // keys in file order, so rewriting the table does not shuffle the entries left alone.
    auto table = nlohmann::ordered_json::parse(readText(tableFile), nullptr, false);
    if (table.is_discarded())
        return refuse(tableFile.string() + ": not JSON", CommandExit::kFailed);
    // One staging folder serves the whole range: levels accepted earlier stay in it, and a
    // rejected attempt is overwritten by the next one under the same names.
    Staging staging(data);
    for (int level = o.from; level <= o.to; ++level) {
        const std::string name = "m" + std::to_string(o.mode) + "_l" + two(level);
        const std::string layoutRel = "layouts/" + name + ".json";
        const std::string assetRel = "levels/" + name + ".json";
        bool proven = false;
        // A layout the generator cannot make and a drive that fails both use up an attempt and
        // move on to the next seed. Errors in writing, recording or checking end the command,
        // without trying another seed.
        for (int attempt = 0; attempt < o.attempts && !proven; ++attempt) {
            const GeneratedRace made = make(o, fit, level, attempt);
            if (!made) {
                std::fprintf(stderr, "%s: attempt %d: %s\n", name.c_str(), attempt,
                             made.error.c_str());
                continue;
            }
            std::string why;
            const std::string layoutText = made.layout.dump(1) + "\n";
            if (!staging.put(layoutRel, layoutText, why)) return refuse(why, CommandExit::kFailed);
            // The recorder reads the layout back from the staged file, so the put above has to
            // come first.
            auto recorded = LevelRecorder::record(staging.root() / layoutRel);
            if (!recorded) return refuse(recorded.error, CommandExit::kFailed);
            auto checked =
                LevelAssetLoader::check(*recorded.level, layoutRel, catalogue, o.mode == kRaceMode);
            if (!checked) return refuse(checked.error, CommandExit::kFailed);
            const std::string assetText = LevelAsset::toText(*recorded.level);
            // The brace nesting matters: nlohmann turns a list of pairs that start with a string
            // into an object, and a plain list of three numbers into an array.
            nlohmann::ordered_json entry = {
                {"name", ModeTableText::levelName(table, o.mode, level)},
                {"asset", assetRel},
                {"spawn",
                 {{"position", {tidy(made.spawn.x), tidy(made.spawn.y), tidy(made.spawn.z)}},
                  {"euler", {0, tidy(made.spawnYaw), 0}}}}};
            for (const TrafficSettings& t : made.traffic) {
                nlohmann::ordered_json path = nlohmann::ordered_json::array();
                for (const glm::vec3& p : t.path)
                    path.push_back({tidy(p.x), tidy(p.y), tidy(p.z)});
                // The first push creates the array, so a level without traffic gets no "traffic"
                // key at all.
                entry["traffic"].push_back({{"path", path},
                                            {"closed", t.closed},
                                            {"carSpeed", tidy(t.carSpeed)},
                                            {"startAfter", t.startAfter},
                                            {"startAt", tidy(t.startAt)}});
            }
            if (!made.route.empty()) {
                nlohmann::ordered_json route = nlohmann::ordered_json::array();
                for (const glm::vec3& p : made.route)
                    route.push_back({tidy(p.x), tidy(p.y), tidy(p.z)});
                entry["route"] = route;
            }
            const bool race = o.mode == kRaceMode;
            float speed = made.opponentSpeed;
            nlohmann::ordered_json next = table;
            // Builds the candidate table afresh from the accepted one each time, so a new opponent
            // speed replaces the previous try. It captures by reference and therefore picks up the
            // current speed. An empty string means the table is staged.
            auto stageEntry = [&]() -> std::string {
                if (race) entry["race"] = raceEntry(made, speed);
                next = table;
                if (const std::string bad = ModeTableText::setLevel(next, o.mode, level, entry);
                    !bad.empty())
                    return bad;
                return staging.put("modes.json", ModeTableText::format(next), why) ? std::string()
                                                                                   : why;
            };
            if (!staging.put(assetRel, assetText, why)) return refuse(why, CommandExit::kFailed);
            if (const std::string bad = stageEntry(); !bad.empty())
                return refuse(bad, CommandExit::kRefused);
            Proof proof = prove(staging, o.mode, level);
            // The opponent's speed follows the drive until the race is close.
            double driven = 0, opponent = 0;
            // A run counts for balancing if it passed or if its line says the opponent is too
            // something; any other failure ends the tuning. It also refreshes driven and opponent,
            // so it must be evaluated before the ratio in the loop condition, which && ensures.
            auto balanceable = [&] {
                return (proof.passed ||
                        proof.output.find("the opponent is too") != std::string::npos) &&
                       raceTimes(proof.output, driven, opponent);
            };
            // Starts at 1 because the proof above was the first run, so a limit of 3 allows two
            // more. A 60 s drive against a 48 s opponent gives 0.8, and another run follows only
            // if that is more than 0.05 away from kShare.
            for (int run = 1; race && run < kBalanceRuns && balanceable() &&
                              std::abs(opponent / driven - RaceGenerator::kShare) > kCloseEnough;
                 ++run) {
                speed = RaceGenerator::balancedSpeed(speed, driven, opponent);
                if (const std::string bad = stageEntry(); !bad.empty())
                    return refuse(bad, CommandExit::kRefused);
                // Proving again after each new speed keeps proof and next in step: the table
                // written below is the one the last run was driven with.
                proof = prove(staging, o.mode, level);
            }
            if (!proof.passed) {
                std::fprintf(stderr, "%s: attempt %d not finished by the autopilot\n", name.c_str(),
                             attempt);
                continue;
            }
            // The table goes last, so that it does not name a new asset before that asset is in
            // place. The chain stops at the first write that fails.
            if (!platform::TextFile::replace(data / layoutRel, layoutText, why) ||
                !platform::TextFile::replace(data / assetRel, assetText, why) ||
                !platform::TextFile::replace(tableFile, ModeTableText::format(next), why))
                return refuse(why, CommandExit::kFailed);
            // Taken over only once it is on disk, and from here on the base for the next level's
            // entry.
            table = std::move(next);
            proven = true;
            std::printf("%s: %zu records, proven\n", name.c_str(), recorded.level->models.size());
        }
        // The first level that runs out of attempts ends the command, so the levels after it are
        // not tried.
        if (!proven)
            return refuse(name + ": no layout in " + std::to_string(o.attempts) +
                              " tries was finished by the autopilot; nothing written for it",
                          CommandExit::kFailed);
    }
    return 0;
}

}  // namespace parkline
