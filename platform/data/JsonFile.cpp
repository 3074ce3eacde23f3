#include "platform/data/JsonFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {

namespace {

struct TooDeep {};

// Builds the document as the plain parse does and refuses, as it is read,
// any value inside more than `maxDepth` containers: the check is a counter
// per event, where a parse callback costs a sixth of the parse.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

    DepthLimitedBuilder(nlohmann::json& root, int maxDepth) : Base(root), maxDepth_(maxDepth) {}

    bool null() {
        within();
        return Base::null();
    }
    bool boolean(bool v) {
        within();
        return Base::boolean(v);
    }
    bool number_integer(number_integer_t v) {
        within();
        return Base::number_integer(v);
    }
    bool number_unsigned(number_unsigned_t v) {
        within();
        return Base::number_unsigned(v);
    }
    bool number_float(number_float_t v, const string_t& s) {
        within();
        return Base::number_float(v, s);
    }
    bool string(string_t& v) {
        within();
        return Base::string(v);
    }
    bool binary(binary_t& v) {
        within();
        return Base::binary(v);
    }
    bool key(string_t& v) {
        within();
        return Base::key(v);
    }
    bool start_object(std::size_t n) {
        within();
        ++depth_;
        return Base::start_object(n);
    }
    bool start_array(std::size_t n) {
        within();
        ++depth_;
        return Base::start_array(n);
    }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

private:
    // `depth_` is the number of containers open around the next value.
    void within() const {
        if (depth_ > maxDepth_) throw TooDeep{};
    }

    int maxDepth_;
    int depth_ = 0;
};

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
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(std::size_t(in.gcount()));
    // A file that grew since it was measured is read to its end (and refused
    // when too large).
    if (in) text.append(std::istreambuf_iterator<char>(in), {});
    return parse(text, name, maxBytes, maxDepth);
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
    try {
        nlohmann::json json;
        DepthLimitedBuilder builder(json, maxDepth);
        nlohmann::json::sax_parse(text, &builder);
        return {std::move(json), {}, {}};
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
