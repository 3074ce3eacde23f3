// Reads a bounded JSON data file: refuses files that are missing, too large,
// nested too deeply, holding a NUL byte or not JSON, with a message naming
// the file. Every JSON the game reads (data files, scenarios) comes through
// here, so no input can exhaust the stack or memory while it is walked.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

class JsonFile {
public:
    static constexpr std::size_t defaultMaxBytes = 8u << 20;
    static constexpr int defaultMaxDepth = 64;

    struct Result {
        std::optional<nlohmann::json> json;
        std::string error;  // "<file>: <reason>" when json is empty
        // Byte offset of a syntax error, for callers that show line and column.
        std::optional<std::size_t> errorAt;
    };

    static Result read(const std::filesystem::path& file, std::size_t maxBytes = defaultMaxBytes,
                       int maxDepth = defaultMaxDepth);
    // The same checks on text already in memory; `source` names it.
    static Result parse(const std::string& text, const std::string& source,
                        std::size_t maxBytes = defaultMaxBytes, int maxDepth = defaultMaxDepth);
};

}  // namespace platform
