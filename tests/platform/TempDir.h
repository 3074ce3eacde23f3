// A fresh, uniquely named folder under the system temp folder for one test,
// removed with everything in it when the test ends.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace platform::test {

struct TempDir {
    std::filesystem::path path;

    TempDir() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("parkline-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path db() const { return path / "prefs.db"; }

    // Writes `bytes` to `file`, replacing what it held; returns the file.
    static std::filesystem::path writeBytes(const std::filesystem::path& file,
                                            const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }
};

}  // namespace platform::test
