// `parkline jam-levels --count N --seed S --out FILE`: generates the
// parking-jam level list (every level solver-proven, ordered by difficulty)
// and writes it.
#pragma once

#include <cstdint>
#include <string>

namespace parkline {

// 0 when the file was written; 1 when it could not be (nothing is replaced).
int runJamLevels(int count, uint64_t seed, const std::string& out);

}  // namespace parkline
