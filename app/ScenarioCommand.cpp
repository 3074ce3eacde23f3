/*
 * Runs one scripted game in an in-memory session and prints its JSON report, with a copy to a file
 * on request. The script is read and the report file opened first, so a bad path ends the command
 * before a session exists. The ad settings, the step handlers and the level set-up are then put in
 * place, in that order, before the runner gets the text. The runner's outcome becomes the exit
 * code unless the report copy cannot be written.
 */
#include "app/ScenarioCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "app/GameSession.h"
#include "content/AdSetup.h"
#include "content/ScenarioSteps.h"
#include "platform/data/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/scenario/ScenarioRunner.h"

namespace parkline {

namespace {

// Refusals made here share the runner's own code, so the exit status means the same whether this
// command or the runner gave up.
constexpr int kCannotRun = platform::ScenarioRunner::CannotRun;

// The script's text, or a message saying why it cannot be had.
bool readScript(const std::string& file, std::string& text, std::string& why) {
    // With an error_code, a missing file comes back as a message instead of an exception. The size
    // is checked before reading, so an oversized file is never loaded into memory.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The comma operator fills why first and then yields false as the result.
    if (ec) return why = file + ": cannot be read (" + ec.message() + ")", false;
    if (size > platform::JsonFile::defaultMaxBytes)
        return why = file + ": too large (" + std::to_string(size) + " bytes)", false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Tests the file stream, not s: an empty file sets the fail bit on s only, so it passes and
    // its empty text is left to the runner.
    if (!in) return why = file + ": cannot be read", false;
    text = s.str();
    return true;
}

}  // namespace

int runScenario(const std::string& file, const std::optional<std::string>& reportPath,
                const std::optional<std::string>& dataDir, const std::string& ads) {
    std::string text, why;
    if (!readScript(file, text, why)) {
        std::cerr << "scenario " << platform::Log::printable(why) << "\n";
        return kCannotRun;
    }
    // Opened before the run, so an unwritable path is refused up front.
    std::ofstream out;
    if (reportPath) {
        // Truncates at once, so an earlier report at this path is gone even if the script then
        // cannot run.
        out.open(*reportPath, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "scenario: cannot write the report to " << *reportPath << "\n";
            return kCannotRun;
        }
    }

    platform::Log::setConsole(false);  // log lines go into the report
    GameSession session(dataDir, /*inMemory=*/true);
    AdSetup::forScenario(session.engine(), ads);
    platform::ScenarioRunner runner(session.engine());
    ScenarioSteps::install(runner);
    session.enterLevelsOf(runner);
    // The file name goes along with the text, since the runner is given only the contents.
    const auto outcome = runner.run(text, file);

    // Bad bytes in any text become U+FFFD rather than failing the dump.
    const std::string report =
        runner.report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::cout << report << "\n";
    // The flush pushes buffered bytes out now, so a full disk shows up here and not unnoticed when
    // the stream closes. A failure returns 2 even if every expectation held.
    if (reportPath && !(out << report << "\n" && out.flush())) {
        std::cerr << "scenario: cannot write the report to " << *reportPath << "\n";
        return kCannotRun;
    }
    if (outcome == platform::ScenarioRunner::CannotRun)
        std::cerr << "scenario " << runner.error() << "\n";
    else if (outcome == platform::ScenarioRunner::Failed)
        std::cerr << "scenario " << file << ": " << runner.report()["failures"].size()
                  << " expectation(s) failed\n";
    return outcome;
}

}  // namespace parkline
