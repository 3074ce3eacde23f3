/*
 * Makes the whole list in memory, then writes it with one replace and prints the span of scores
 * from the first level to the last. Messages about failures go to the error stream.
 */
#include "app/JamLevelsCommand.h"

#include <cstdio>

#include "parkingjam/puzzle/Generator.h"
#include "parkingjam/puzzle/LevelFile.h"
#include "platform/data/TextFile.h"

namespace parkline {

int runJamLevels(int count, uint64_t seed, const std::string& out) {
    const auto levels = jam::Generator::levelList(count, seed);
    // A list that came out short is refused before the output file is touched.
    if (static_cast<int>(levels.size()) < count) {
        std::fprintf(stderr, "jam-levels: only %zu of %d levels could be made\n", levels.size(),
                     count);
        return 1;
    }
    std::string why;
    if (!platform::TextFile::replace(out, jam::LevelFile::text(levels), why)) {
        std::fprintf(stderr, "jam-levels: %s\n", why.c_str());
        return 1;
    }
    std::printf("jam-levels: %zu levels, difficulty %.1f to %.1f, written to %s\n", levels.size(),
                levels.front().score, levels.back().score, out.c_str());
    return 0;
}

}  // namespace parkline
