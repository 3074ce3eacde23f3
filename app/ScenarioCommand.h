// `parkline scenario FILE.json [--report OUT.json]`: runs a scripted game
// headless; exits 0 when every expectation held, 1 when one failed, 2 when
// the script cannot be run.
#pragma once

#include <optional>
#include <string>

namespace parkline {

int runScenario(const std::string& file, const std::optional<std::string>& reportPath,
                const std::optional<std::string>& dataDir, const std::string& ads = {});

}  // namespace parkline
