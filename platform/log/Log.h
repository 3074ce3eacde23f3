// Developer log: information, warning and error lines to the console, the log
// file in the data folder, and any capture sinks attached by tests or scenarios.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The process-wide log. Lines are plain text; callers format them.
class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Adds a log file (appended) next to the console output. Safe to call again
    // with a new path; a file that cannot be opened is reported as a warning.
    static void openFile(const std::string& path);
    // Console output on or off (tests keep the console quiet).
    static void setConsole(bool on);

    // `text` with every byte that is not part of a well-formed UTF-8 sequence
    // replaced by U+FFFD, so a stray byte from a data file can be printed,
    // logged and put into JSON without failing.
    static std::string printable(std::string_view text);
};

// Records every line written while it exists. Not thread-safe against writers
// on other threads beyond what the log itself guarantees.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    // A line of `level` with `part` anywhere in its text.
    bool mentions(LogLevel level, std::string_view part) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace platform
