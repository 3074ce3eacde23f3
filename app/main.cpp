// The parkline command: play the game, run scenarios and the developer tools.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>

#include "app/AuthorCommand.h"
#include "app/DriveTestCommand.h"
#include "app/GenerateLevelsCommand.h"
#include "app/JamLevelsCommand.h"
#include "app/LevelCheckCommand.h"
#include "app/LevelReportCommand.h"
#include "app/PlayCommand.h"
#include "app/ScenarioCommand.h"
#include "app/ScreenshotCommand.h"
#include "platform/device/DeviceLimits.h"

namespace {

// The exit code for a command line that cannot be used: a parse error, a bad --screensize, or a
// screenshot given both or neither of its sources.
constexpr int kBadUsage = 2;

// A number in [lo, hi]; refuses NaN and infinities, which CLI::Range lets through.
CLI::Validator finiteIn(double lo, double hi) {
    // Built once and copied into the lambda, because the validator outlives this call. The same
    // text serves the error message and the help.
    const std::string range =
        "[" + CLI::detail::to_string(lo) + ", " + CLI::detail::to_string(hi) + "]";
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            double v = 0;
            // The whole text must be used up, so "10s" is refused although 10 parses. from_chars
            // also accepts nan and inf, and NaN compares false with both bounds, so only the
            // isfinite test stops it.
            auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (err != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
                v < lo || v > hi)
                return "must be a number in " + range + ", got " + text;
            return {};
        },
        "NUMBER in " + range);
}

// Prints the refusal and returns the exit code, so callers can end with a single return. The
// bounds come from DeviceLimits instead of being repeated as numbers.
int badScreenSize(const char* command, const std::string& text) {
    using platform::DeviceLimits;
    std::cerr << command << ": --screensize must be WxH between " << DeviceLimits::minWidth << "x"
              << DeviceLimits::minHeight << " and " << DeviceLimits::maxWidth << "x"
              << DeviceLimits::maxHeight << ", got \"" << text << "\"\n";
    return kBadUsage;
}

}  // namespace

// Works in three stages: declare the options, parse, then hand the results to one command. CLI11
// keeps references to the bound variables and fills them during the parse, so each must stay alive
// until then, and an option left out keeps its variable's initial value.
int main(int argc, char** argv) {
    CLI::App app{"Parkline: a 3D car-parking and driving game"};
    app.set_version_flag("-v,--version", std::string("parkline ") + PARKLINE_VERSION);
    // No verb at all is allowed and starts the game; two verbs are a parse error.
    app.require_subcommand(0, 1);
    // Without this, "parkline play --ads off" would fail, since --ads belongs to the app and not
    // to the play verb.
    app.fallthrough();  // global options may also follow the verb
    // Stays empty when the option is left out, which the session can tell apart from a folder that
    // was named.
    std::optional<std::string> dataDir;
    app.add_option("--data-dir", dataDir, "Folder for saves, log and screenshots");
    // Only play is handed these overrides; a field not named on the command line stays empty and
    // leaves the device's own value alone.
    parkline::DeviceOverrides device;
    app.add_option("--processor", device.processor, "Pretend processor name");
    app.add_option("--gpu", device.gpu, "Pretend graphics device name");
    app.add_option("--graphics-api", device.graphicsApi, "Pretend graphics API name");
    app.add_option("--memory-mb", device.memoryMb, "Pretend system memory")
        ->check(CLI::Validator(
            [](std::string& text) {
                // from_chars leaves its target untouched when it fails, so text that is no number
                // reaches the limit check as NaN and not as a plausible 0.
                double mb = std::nan("");
                std::from_chars(text.data(), text.data() + text.size(), mb);
                return platform::DeviceLimits::memoryProblem(mb);
            },
            "MB"));
    // One optional with three states: --offline stores true, --online stores false, and neither
    // leaves it empty, so the device keeps what it reports.
    app.add_flag("--offline,!--online", device.offline, "Pretend the network is unreachable");
    std::string ads;
    app.add_option(
        "--ads", ads,
        "Advertising settings file, or \"off\" for no advertising (default: data/ads.json;"
        " scenarios start from their own defaults)");

    parkline::PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "Start the game");
    playCmd->add_option("--scene", play.scene, "Scene to start in (default: the first)");
    playCmd->add_option("--mode", play.mode, "Mode index to start a level in")
        ->check(CLI::Range(0, 6));
    playCmd->add_option("--level", play.level, "Level number")->check(CLI::Range(1, 999));
    playCmd->add_option("--vehicle", play.vehicle, "Vehicle index")->check(CLI::Range(0, 10));
    // 0 is accepted and sets no time limit on a headless run.
    playCmd->add_option("--seconds", play.seconds, "Stop after this much time")
        ->check(finiteIn(0, 1e7));
    std::string screensize;
    // Kept outside PlayOptions because the two flags share one setting there; they are merged
    // after the parse, when their order is known.
    bool fullscreen = false, windowed = false;
    playCmd->add_flag("-f,--fullscreen", fullscreen, "Full screen");
    playCmd->add_flag("-w,--windowed", windowed, "In a window");
    playCmd->add_option("-s,--screensize", screensize, "Window size, WxH");
    playCmd->add_flag("--headless", play.headless, "No window: run the game on its own clock");
    // Both spellings set one bool: --no-vsync stores false, and with neither the default of
    // PlayOptions, true, stands.
    playCmd->add_flag("--vsync,!--no-vsync", play.vsync, "Wait for the display's refresh");

    std::string scenarioFile;
    std::optional<std::string> reportPath;
    auto* scenarioCmd = app.add_subcommand("scenario", "Run a scripted game headless");
    scenarioCmd->add_option("file", scenarioFile, "Scenario script (JSON)")->required();
    scenarioCmd->add_option("--report", reportPath, "Write the JSON report here too");

    std::string layoutFile, levelOut;
    auto* authorCmd = app.add_subcommand("author", "Record a layout into a level asset");
    authorCmd->add_option("layout", layoutFile, "Layout file (JSON)")->required();
    authorCmd->add_option("-o,--out", levelOut, "Level asset to write")->required();

    // Size and quality start from the defaults in ScreenshotOptions. Neither --scene nor
    // --scenario is marked required, since exactly one is needed; that is tested after the parse.
    parkline::ScreenshotOptions shot;
    std::string shotSize;
    auto* shotCmd = app.add_subcommand("screenshot", "Render a scene headless to a PNG");
    shotCmd->add_option("--scene", shot.scene, "Scene to render");
    shotCmd->add_option("--scenario", shot.scenario,
                        "Scenario script that sets the picture up (instead of --scene)");
    shotCmd->add_option("--mode", shot.mode, "Mode index")->check(CLI::Range(0, 6));
    shotCmd->add_option("--level", shot.level, "Level number")->check(CLI::Range(1, 999));
    shotCmd->add_option("--vehicle", shot.vehicle, "Vehicle index")->check(CLI::Range(0, 10));
    shotCmd->add_option("--at", shot.at, "Game seconds to run first (after the scenario)")
        ->check(finiteIn(0, 600));
    shotCmd->add_option("--out", shot.out, "PNG file to write")->required();
    shotCmd->add_option("--screensize", shotSize, "Image size, WxH");
    shotCmd->add_option("--quality", shot.quality, "Graphics quality 0, 1 or 2 (default 2)")
        ->check(CLI::Range(0, 2));

    double driveSeconds = 10;
    auto* driveCmd = app.add_subcommand("drive-test", "Drive the physics test level headless");
    driveCmd->add_option("--seconds", driveSeconds, "How long to drive")->check(finiteIn(0, 3600));
    // expected(2) makes any other count a parse error, so after the parse each vector holds either
    // nothing or the front and rear values in that order.
    std::vector<float> driveCamber, driveSuspension;
    driveCmd->add_option("--camber", driveCamber, "Camber of the front and rear wheels, degrees")
        ->expected(2);
    driveCmd
        ->add_option("--suspension", driveSuspension,
                     "Suspension travel of the front and rear wheels, metres")
        ->expected(2);

    int jamCount = 300;
    uint64_t jamSeed = 1;
    std::string jamOut;
    auto* jamCmd = app.add_subcommand("jam-levels", "Generate the parking-jam level list");
    jamCmd->add_option("--count", jamCount, "Number of levels")->check(CLI::Range(1, 5000));
    jamCmd->add_option("--seed", jamSeed, "Seed of the list");
    jamCmd->add_option("--out", jamOut, "Level file to write")->required();

    // The generator's own defaults live in GenerateOptions; only the options named on the command
    // line overwrite them.
    parkline::GenerateOptions gen;
    auto* genCmd = app.add_subcommand(
        "generate-levels", "Generate parking levels and races, each proven by the autopilot");
    genCmd->add_option("--mode", gen.mode, "Mode index (0, 1, 2, 4 or 5)")->required();
    genCmd->add_option("--from", gen.from, "First level number")
        ->required()
        ->check(CLI::Range(1, 999));
    genCmd->add_option("--to", gen.to, "Last level number")->required()->check(CLI::Range(1, 999));
    genCmd->add_option("--seed", gen.seed, "Seed of the levels");
    genCmd->add_option("--attempts", gen.attempts, "Seeds tried per level")
        ->check(CLI::Range(1, 100));
    genCmd->add_option("--lane-ratio", gen.laneRatio, "Lane width over the vehicle's width")
        ->check(finiteIn(0, 100));
    // The range reaches below zero, so a negative gap gets through the parser.
    genCmd->add_option("--bay-gap", gen.bayGap, "Metres beside the car in its bay")
        ->check(finiteIn(-100, 100));
    genCmd->add_option("--length", gen.pathLength, "Metres of lane (of a race: to the finish line)")
        ->check(finiteIn(0, 2000));
    genCmd->add_option("--turns", gen.turns, "Quarter turns (of a race: its turns)");
    genCmd->add_option("--bays", gen.bays, "Bays");
    genCmd->add_option("--slalom", gen.slalomCones, "Slalom cones");
    genCmd->add_option("--gates", gen.gates, "Gates");
    genCmd->add_option("--parallel-gap", gen.parallelGap,
                       "A parallel bay: gap between its parked cars over the vehicle's length");
    genCmd->add_option("--bay-angle", gen.bayAngle, "A bay to back into at this many degrees");
    genCmd->add_option("--ramp-slope", gen.rampSlope, "Ramp slope (rise over run)");
    genCmd->add_option("--ramp-height", gen.rampHeight,
                       "A ramp up to a deck this many metres high");

    // Left empty, these mean no filter, so each one narrows the check independently of the other.
    std::optional<int> checkMode, checkLevel;
    auto* checkCmd =
        app.add_subcommand("check-levels", "Drive levels with the autopilot, headless");
    checkCmd->add_option("--mode", checkMode, "Only this mode");
    checkCmd->add_option("--level", checkLevel, "Only this level number");

    std::string reportDir = "docs";
    auto* reportCmd = app.add_subcommand("level-report", "Measure every level and plot difficulty");
    reportCmd->add_option("--out-dir", reportDir, "Folder for level-report.md and its plot");

    try {
        // Conversions and the validators above run in here, so past this try block every given
        // option has passed its own check. Rules that span two options, and the WxH sizes, are
        // still to be tested.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests are exceptions derived from ParseError, so they must be caught
        // before it. Here exit prints the text and returns 0.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints. CLI11's own error code is dropped in favour of 2, the
        // code the commands use for bad usage.
        app.exit(e);
        return kBadUsage;
    }

    // A bare "parkline" takes this path too, with play's defaults plus any global options.
    if (*playCmd || app.get_subcommands().empty()) {
        // Global options are bound to variables of main, so they are copied into the play options
        // only now that they are filled.
        play.dataDir = dataDir;
        play.device = device;
        play.ads = ads;
        // The last of -f / -w wins.
        if (fullscreen || windowed) {
            // The parsed flags say that each was given but not in which order, so the raw
            // arguments are walked again. "play -f -w" sets true, then false, and ends in a
            // window; "play -w -f" ends full screen.
            const auto& args = std::vector<std::string>(argv, argv + argc);
            for (const auto& a : args) {
                if (a == "-f" || a == "--fullscreen") play.fullscreen = true;
                if (a == "-w" || a == "--windowed") play.fullscreen = false;
            }
        }
        // parseScreenSize writes straight into the width and height. Without --screensize they
        // stay at 1280x720.
        if (!screensize.empty() &&
            !platform::DeviceLimits::parseScreenSize(screensize, play.width, play.height))
            return badScreenSize("play", screensize);
        return parkline::runPlay(play);
    }
    // Of the verbs from here down, only scenario is handed --data-dir.
    if (*scenarioCmd) return parkline::runScenario(scenarioFile, reportPath, dataDir, ads);
    if (*authorCmd) return parkline::runAuthor(layoutFile, levelOut);
    if (*jamCmd) return parkline::runJamLevels(jamCount, jamSeed, jamOut);
    if (*genCmd) return parkline::runGenerateLevels(gen);
    if (*checkCmd) return parkline::runCheckLevels(checkMode, checkLevel);
    if (*reportCmd) return parkline::runLevelReport(reportDir);
    if (*driveCmd) {
        parkline::WheelPresets presets;
        // For example, "--suspension 0.1 0.2" becomes vec2(0.1, 0.2), front then rear. When an
        // option is left out, its preset keeps the initial value from WheelPresets.
        if (driveCamber.size() == 2) presets.camber = glm::vec2(driveCamber[0], driveCamber[1]);
        if (driveSuspension.size() == 2)
            presets.suspension = glm::vec2(driveSuspension[0], driveSuspension[1]);
        return parkline::runDriveTest(driveSeconds, presets);
    }
    if (*shotCmd) {
        // The two tests are equal when both names are missing or both are given, so one comparison
        // refuses either case.
        if (shot.scene.empty() == shot.scenario.empty()) {
            std::cerr << "screenshot: give either --scene or --scenario\n";
            return kBadUsage;
        }
        // Copied before the run, because --ads is a global option and the screenshot options do
        // not bind it themselves.
        shot.ads = ads;
        if (!shotSize.empty() &&
            !platform::DeviceLimits::parseScreenSize(shotSize, shot.width, shot.height))
            return badScreenSize("screenshot", shotSize);
        return parkline::runScreenshot(shot);
    }
    // A verb registered above needs its own branch in this chain; without one it would end here as
    // bad usage.
    return kBadUsage;
}
