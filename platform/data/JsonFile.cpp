#include "platform/data/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {

namespace {

struct TooDeep {};

// The deepest nesting of brackets outside strings. It is never below the
// depth the parser reaches before it stops (the text it accepts is JSON), so
// text within the limit here needs no check while it is parsed.
int bracketDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

JsonFile::Result JsonFile::read(const std::filesystem::path& file, std::size_t maxBytes,
                                int maxDepth) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {std::nullopt, name + ": no such file", {}};
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {std::nullopt, name + ": cannot be read (" + ec.message() + ")", {}};
    if (size > maxBytes)
        return {std::nullopt,
                name + ": file too large (" + std::to_string(size) + " bytes, at most " +
                    std::to_string(maxBytes) + ")",
                {}};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, name + ": cannot be opened", {}};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), name, maxBytes, maxDepth);
}

JsonFile::Result JsonFile::parse(const std::string& text, const std::string& source,
                                 std::size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes)
        return {std::nullopt,
                source + ": too large (" + std::to_string(text.size()) + " bytes, at most " +
                    std::to_string(maxBytes) + ")",
                {}};
    // The parser takes a NUL byte for the end of the text and would accept
    // whatever garbage follows it.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        return {std::nullopt, source + ": holds a NUL byte at offset " + std::to_string(nul), nul};
    // The parser itself is iterative; the depth limit keeps whatever walks the
    // result (recursive readers, destruction) bounded.
    auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) throw TooDeep{};
        return true;
    };
    try {
        // Checking each value as it is parsed costs a sixth of the parse.
        if (bracketDepth(text) <= maxDepth) return {nlohmann::json::parse(text), {}, {}};
        return {nlohmann::json::parse(text, limit), {}, {}};
    } catch (const TooDeep&) {
        return {std::nullopt, source + ": nested deeper than " + std::to_string(maxDepth), {}};
    } catch (const nlohmann::json::parse_error& e) {
        // The message quotes the bytes last read, which need not be UTF-8.
        return {std::nullopt, source + ": not valid JSON (" + Log::printable(e.what()) + ")",
                e.byte};
    } catch (const nlohmann::json::exception& e) {
        return {std::nullopt, source + ": not valid JSON (" + Log::printable(e.what()) + ")", {}};
    }
}

}  // namespace platform
