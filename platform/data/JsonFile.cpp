#include "platform/data/JsonFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

struct TooDeep {};

}  // namespace

JsonFile::Result JsonFile::read(const std::filesystem::path& file, std::size_t maxBytes,
                                int maxDepth) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {std::nullopt, name + ": no such file"};
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {std::nullopt, name + ": cannot be read (" + ec.message() + ")"};
    if (size > maxBytes)
        return {std::nullopt, name + ": file too large (" + std::to_string(size) +
                                  " bytes, at most " + std::to_string(maxBytes) + ")"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, name + ": cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), name, maxDepth);
}

JsonFile::Result JsonFile::parse(const std::string& text, const std::string& source, int maxDepth) {
    // The parser itself is iterative; the depth limit keeps whatever walks the
    // result (recursive readers, destruction) bounded.
    auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) throw TooDeep{};
        return true;
    };
    try {
        return {nlohmann::json::parse(text, limit), {}};
    } catch (const TooDeep&) {
        return {std::nullopt, source + ": nested deeper than " + std::to_string(maxDepth)};
    } catch (const nlohmann::json::exception& e) {
        return {std::nullopt, source + ": not valid JSON (" + e.what() + ")"};
    }
}

}  // namespace platform
