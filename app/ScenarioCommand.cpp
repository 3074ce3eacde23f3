#include "app/ScenarioCommand.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameSession.h"
#include "content/AdSetup.h"
#include "content/ScenarioSteps.h"
#include "platform/log/Log.h"
#include "platform/scenario/ScenarioRunner.h"

namespace parkline {

int runScenario(const std::string& file, const std::optional<std::string>& reportPath,
                const std::optional<std::string>& dataDir, const std::string& ads) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "scenario " << file << ": cannot be read\n";
        return platform::ScenarioRunner::CannotRun;
    }
    std::stringstream text;
    text << in.rdbuf();

    platform::Log::setConsole(false);  // log lines go into the report
    GameSession session(dataDir, /*inMemory=*/true);
    AdSetup::forScenario(session.engine(), ads);
    platform::ScenarioRunner runner(session.engine());
    ScenarioSteps::install(runner);
    session.enterLevelsOf(runner);
    const auto outcome = runner.run(text.str(), file);

    const std::string report = runner.report().dump(2);
    std::cout << report << "\n";
    if (reportPath) {
        std::ofstream out(*reportPath, std::ios::binary | std::ios::trunc);
        out << report << "\n";
        if (!out) std::cerr << "scenario: cannot write report " << *reportPath << "\n";
    }
    if (outcome == platform::ScenarioRunner::CannotRun)
        std::cerr << "scenario " << runner.error() << "\n";
    else if (outcome == platform::ScenarioRunner::Failed)
        std::cerr << "scenario " << file << ": " << runner.report()["failures"].size()
                  << " expectation(s) failed\n";
    return outcome;
}

}  // namespace parkline
