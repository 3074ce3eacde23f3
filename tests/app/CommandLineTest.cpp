// The command line refuses bad input with exit code 2 and a message naming
// what is wrong and what would be accepted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kSeconds = 120;  // a run that hangs is killed

// The defaults are also what a caller gets when the pipe cannot be made: exit -1 and no output,
// which matches none of the expected results.
struct Outcome {
    int exit = -1;  // -1: killed by a signal
    std::string output;
};

// Runs the game executable with `args`, stdout and stderr together.
Outcome parkline(std::vector<std::string> args) {
    // The path is put into the function's own copy of the arguments. It becomes argv[0] and is
    // also the file that execv starts.
    args.insert(args.begin(), PARKLINE_BINARY_DIR "/app/parkline");
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Both streams go into one pipe, so a message is found whichever of the two the game
        // writes it to.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        alarm(kSeconds);  // kept across exec
        // The pointers refer to the strings inside args, so args must not change from here to
        // execv, which also needs the closing null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Set after the fork, so only the game runs with the dummy audio driver and the test
        // process keeps its own environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers copied
        // from the test process, and 127 differs from the codes 0, 1 and 2 expected here.
        _exit(127);
    }
    // The parent must give up its own write end, or the read loop would never see the end of the
    // output after the game exits.
    close(fds[1]);
    Outcome r;
    char buf[4096];
    // All output is read before waitpid. Waiting first could hang both sides once the game filled
    // the pipe and blocked on a write.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        r.output.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, RefusesBadInputWithExitTwo) {
    platform::test::TempDir dir;
    const std::string data = dir.path.string();
    const std::string scenario = (dir.path / "empty.json").string();
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before the game opens it.
    std::ofstream(scenario) << R"({"steps": [{"frames": 1}]})";
    const std::string badLayout = (dir.path / "layout.json").string();
    std::ofstream(badLayout) << R"({"name": "Root", "children": [{"name": 3}]})";
    const std::string out = (dir.path / "out.png").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is a part of the expected output, not the whole. "nan" and "inf" matter because
    // common number parsing accepts them, so they have to be refused by value and not by syntax.
    const std::vector<Case> cases = {
        {{"play", "--headless", "--seconds", "nan"}, "--seconds"},
        {{"play", "--headless", "--seconds", "inf"}, "--seconds"},
        {{"screenshot", "--scene", "GameScene", "--at", "nan", "--out", out}, "--at"},
        {{"play", "--headless", "--seconds", "0.05", "--mode", "3"},
         "--mode must be one with levels (0, 1, 2, 4, 5), got 3"},
        {{"play", "--headless", "--seconds", "0.05", "--mode", "6"},
         "--mode must be one with levels (0, 1, 2, 4, 5), got 6"},
        {{"play", "--headless", "--seconds", "0.05", "--mode", "0", "--level", "999"},
         "--level must be 1..30 in mode 0, got 999"},
        {{"play", "--headless", "--seconds", "0.05", "--level", "31"},
         "--level must be 1..30 in mode 0, got 31"},
        {{"play", "--headless", "--seconds", "0.05", "--screensize", "0x0"}, "--screensize"},
        {{"play", "--headless", "--seconds", "0.05", "--memory-mb", "0"}, "--memory-mb"},
        {{"scenario", scenario, "--report", data + "/no/such/folder/report.json"},
         "cannot write the report"},
        {{"author", badLayout, "-o", data + "/level.json"}, "layout.json"},
        // The generator refuses what cannot be driven before it writes anything.
        {{"generate-levels", "--mode", "0", "--from", "40", "--to", "40", "--lane-ratio", "0.9"},
         "lane ratio 0.9"},
        {{"generate-levels", "--mode", "2", "--from", "40", "--to", "40", "--bays", "0"}, "bays 0"},
        {{"generate-levels", "--mode", "3", "--from", "1", "--to", "1"}, "--mode 3"},
        {{"generate-levels", "--mode", "5", "--from", "40", "--to", "40", "--lane-ratio", "1.1"},
         "lane ratio 1.1"},
        {{"generate-levels", "--mode", "5", "--from", "40", "--to", "40", "--bays", "2"},
         "a race has none"},
        {{"generate-levels", "--mode", "0", "--from", "40", "--to", "40", "--parallel-gap", "1.1"},
         "parallel gap 1.1"},
        {{"generate-levels", "--mode", "1", "--from", "40", "--to", "40", "--ramp-height", "1",
          "--ramp-slope", "0.4"},
         "ramp slope 0.4"},
    };
    // The loop copies each case because the arguments are extended. A data folder inside the
    // temporary one keeps the runs away from real saves.
    for (auto c : cases) {
        c.args.insert(c.args.end(), {"--data-dir", data});
        const Outcome r = parkline(c.args);
        EXPECT_EQ(r.exit, 2) << c.args[0] << " " << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // The refusal has to come before the output is opened: not even an empty file may be left
    // behind.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(data + "/level.json"));
}

// The level check fails a race the opponent wins, and one it loses by far.
TEST(CommandLine, CheckLevelsFailsARaceThatIsNotClose) {
    const fs::path source = PARKLINE_SOURCE_DIR "/data";
    std::ifstream in(source / "modes.json");
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t race1 = table.find("\"name\": \"Race 1\"");
    const size_t speed = table.find("\"carSpeed\": ", race1);
    // One check covers both searches: if "Race 1" is missing, the second search starts at npos and
    // finds nothing either.
    ASSERT_NE(speed, std::string::npos);
    // 12 is the length of the searched text including its trailing space, so from is the first
    // digit. The value ends at the next comma, so carSpeed may not be the last entry of its
    // object.
    const size_t from = speed + 12, to = table.find(',', from);
    struct Case {
        std::string speed;
        int exit;
        const char* message;
    };
    // The third case puts the shipped speed back, which shows that the edited copy works and that
    // the failures come from the speed alone. A failed check exits with 1, apart from the 2 used
    // for bad input.
    const Case cases[] = {
        {"60", 1, "the opponent is too fast"},
        {"0.6", 1, "the opponent is too slow"},
        {table.substr(from, to - from), 0, ", opponent "},
    };
    for (const Case& c : cases) {
        platform::test::TempDir dir;
        // Everything except modes.json is linked. Were that file linked too, writing the edited
        // table would go through the link and overwrite the source data.
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "modes.json")
                fs::create_symlink(entry.path(), dir.path / entry.path().filename());
        std::ofstream(dir.path / "modes.json")
            << table.substr(0, from) + c.speed + table.substr(to);
        // The game inherits this variable through fork and exec. It is removed right after the run
        // so that later tests use the normal assets.
        setenv("PARKLINE_ASSETS", dir.path.c_str(), 1);
        const Outcome r = parkline({"check-levels", "--mode", "5", "--level", "1", "--data-dir",
                                    (dir.path / "saves").string()});
        unsetenv("PARKLINE_ASSETS");
        EXPECT_EQ(r.exit, c.exit) << c.speed << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
