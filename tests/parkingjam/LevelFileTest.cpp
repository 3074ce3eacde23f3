/*
 * Exercises the level file from text to playable boards. Bad levels are refused one by one with a
 * reason, while a file of the wrong form is refused as a whole. Generated levels are written out
 * and parsed again, and must come back equal. The shipped list is then read, solved and
 * regenerated from its seeds, which ties together reader, solver and generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "parkingjam/puzzle/Generator.h"
#include "parkingjam/puzzle/LevelFile.h"
#include "parkingjam/puzzle/Solver.h"

namespace {

constexpr const char* kGood =
    R"({"width": 6, "height": 6, "cars": [{"x": 0, "y": 0, "length": 2, "facing": "E"}]})";

// The valid level goes first, so the faulty one is reported as level 2, counted from 1, while cars
// are counted from 0.
TEST(JamLevelFile, RefusesBadLevelsNamingLevelAndReason) {
    struct Case {
        const char* level;
        const char* reason;
    };
    // Cells run right from x whatever the facing: the westbound car at x 5 with length 3 covers 5,
    // 6 and 7, so (6, 2) is its first cell outside. The boxed-in car covers x 1 and 2 with
    // obstacles at 0 and 3; its placement is valid, and only the lack of a way out refuses it.
    const Case cases[] = {
        {R"({"width": 6, "height": 6, "cars": [{"x": 0, "y": 0, "length": 2, "facing": "E"},
             {"x": 1, "y": 0, "length": 2, "facing": "S"}]})",
         "car 1 overlaps car 0 at (1, 0)"},
        {R"({"width": 6, "height": 6, "cars": [{"x": 5, "y": 2, "length": 3, "facing": "W"}]})",
         "car 0 is off the board at (6, 2)"},
        {R"({"width": 6, "height": 6, "cars": [{"x": 1, "y": 0, "length": 2, "facing": "E"}],
             "obstacles": [{"x": 0, "y": 0, "kind": "kiosk"}, {"x": 3, "y": 0, "kind": "planter"}]})",
         "the lot cannot be cleared"},
        {R"({"width": 6, "height": 6, "cars": [{"x": 0, "y": 0, "length": 4, "facing": "E"}]})",
         "car 0 is 4 cells long (cars are 2, vans 3)"},
        {R"({"width": 6, "height": 6, "cars": [{"x": 0, "y": 0, "length": 2, "facing": "up"}]})",
         "car 0: unknown \"facing\" \"up\""},
        {R"({"width": 60, "height": 6, "cars": []})", "\"width\" must be 2 to 16, got 60"},
        {R"({"width": 6, "height": 6, "cars": []})", "the lot has no cars"},
        {R"([1, 2])", "must be an object"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"levels": [)") + kGood + ", " + c.level + "]}";
        const auto load = jam::LevelFile::parse(text, "levels.json");
        // A bad level leaves the error of the file empty and sits in its own entry, so the good
        // level beside it stays playable.
        ASSERT_TRUE(load.error.empty()) << load.error;
        ASSERT_EQ(load.levels.size(), 2u);
        EXPECT_TRUE(load.levels[0].playable());
        EXPECT_EQ(load.levels[1].error, std::string("levels.json: level 2: ") + c.reason);
    }
}

// Broken JSON, a missing list and a missing file each set the error of the whole load. The first
// is matched in part, as the parser's own wording may follow.
TEST(JamLevelFile, RefusesAWholeFileThatIsNotALevelList) {
    EXPECT_NE(jam::LevelFile::parse("{\"levels\": [", "levels.json")
                  .error.find("levels.json: not valid JSON"),
              std::string::npos);
    EXPECT_EQ(jam::LevelFile::parse("{\"level\": []}", "levels.json").error,
              "levels.json: \"levels\" must be a list");
    EXPECT_EQ(jam::LevelFile::read("/nonexistent/levels.json").error,
              "/nonexistent/levels.json: no such file");
}

TEST(JamLevelFile, WrittenListReadsBackTheSameBoards) {
    const auto levels = jam::Generator::levelList(12, 9);
    ASSERT_EQ(levels.size(), 12u);
    const auto load = jam::LevelFile::parse(jam::LevelFile::text(levels), "list");
    // Must hold before the loop, which indexes both lists with the same number.
    ASSERT_EQ(load.levels.size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_TRUE(load.levels[i].playable()) << load.levels[i].error;
        EXPECT_EQ(load.levels[i].board, levels[i].board);
        // The seed has to survive too, since the shipped levels are checked by building them again
        // from it.
        EXPECT_EQ(load.levels[i].seed, levels[i].seed);
    }
}

// The shipped list: every level playable and solvable, regenerated from its
// seed, sizes in range, difficulty rising with never more than a small drop.
TEST(JamShippedLevels, SolvableAndSteadilyHarder) {
    constexpr double kSmallDrop = 0.5;
    const auto load = jam::LevelFile::read(std::filesystem::path(PARKLINE_SOURCE_DIR) /
                                           "data/parkingjam/levels.json");
    ASSERT_TRUE(load.error.empty()) << load.error;
    ASSERT_GE(load.levels.size(), 300u);
    // Starting from 0 means the first level only has to score -0.5 or more, which makes it the
    // base for the rest.
    double previous = 0, first = 0;
    for (size_t i = 0; i < load.levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const jam::LevelEntry& l = load.levels[i];
        ASSERT_TRUE(l.playable()) << l.error;
        const jam::Solution s = jam::Solver::solve(l.board);
        ASSERT_TRUE(s.solvable);
        // The settings are taken from the board itself, so the file needs only the seed. A level
        // edited by hand would no longer match what its seed builds.
        const jam::GenParams p = jam::Generator::paramsOf(l.board);
        EXPECT_EQ(jam::Generator::board(p, l.seed), l.board) << "not the board of its seed";
        const double score = s.score();
        if (i == 0) first = score;
        // Compared with the level just before, not with the highest so far: after 10.0 a 9.5
        // passes and 9.4 fails. Small drops could add up over many levels, so the check after the
        // loop demands a clear rise overall.
        EXPECT_GE(score, previous - kSmallDrop);
        previous = score;
    }
    EXPECT_GT(previous, first + 20) << "the last levels should be far harder than the first";
}

}  // namespace
