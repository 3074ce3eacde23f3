/*
 * Cleans each message to valid UTF-8 and sends it to the console, the log file if one is open, and
 * every living LogCapture. All of them hang off one shared state guarded by a mutex. Captures add
 * themselves on construction and take themselves out on destruction.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    bool consoleOn = true;

    LogState() {
        console = spdlog::stderr_color_mt("parkline");
        console->set_pattern("[%l] %v");
    }
};

// Built on first use, so logging also works while other static objects are being constructed.
LogState& state() {
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Length of the well-formed UTF-8 sequence starting at `s[i]`, 0 if none
// (overlong forms, surrogates and values past U+10FFFF are not well formed).
size_t sequenceLength(std::string_view s, size_t i) {
    // Unsigned, because a plain char may be negative and would fail the range tests below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms;
    // these fall through to 0.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // be a surrogate.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its later bytes are read.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string Log::printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        if (n == 0) {
            // U+FFFD stands in for one bad byte and the scan resumes at the next, so a three-byte
            // character cut to two bytes gives two marks.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view raw) {
    const std::string text = printable(raw);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The text is passed as an argument, not as the format, so braces in a message are printed as
    // they are.
    if (s.consoleOn) s.console->log(toSpd(level), "{}", text);
    if (s.file) s.file->log(toSpd(level), "{}", text);
    for (LogCapture* c : s.captures)
        c->lines_.push_back({level, text});
}

void Log::openFile(const std::string& path) {
    LogState& s = state();
    std::shared_ptr<spdlog::logger> file;
    // The sink throws when the file cannot be opened. The warning goes out before the lock is
    // taken, since write() locks the same mutex, which is not recursive; a file opened earlier
    // stays in use.
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
        file = std::make_shared<spdlog::logger>("parkline-file", sink);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // Info is the lowest level here, so each line is flushed as it is written.
        file->flush_on(spdlog::level::info);
    } catch (const std::exception& e) {
        write(LogLevel::Warning, "Log file " + path + " cannot be opened: " + e.what());
        return;
    }
    std::lock_guard lock(s.mutex);
    s.file = std::move(file);
}

void Log::setConsole(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.consoleOn = on;
}

LogCapture::LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

// The state holds a bare pointer to this object, so it must be gone before the object is.
LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

// Matches the whole cleaned message, where mentions() accepts a part of it.
bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::mentions(LogLevel level, std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    });
}

}  // namespace platform
