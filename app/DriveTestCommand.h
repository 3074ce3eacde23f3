// `parkline drive-test --seconds N`: drives the built-in test level headless
// with a scripted driver and prints the car's speed and position each second.
#pragma once

#include <ostream>

namespace parkline {

// Returns the process exit code: 0 after the run, 2 for a bad duration.
int runDriveTest(double seconds, std::ostream& out);
int runDriveTest(double seconds);

}  // namespace parkline
