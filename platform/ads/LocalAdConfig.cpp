/*
 * Turns a JSON object into advertising settings through a table that pairs each key with a small
 * function that checks the value and stores it. Reading a file parses it first, then fetches its
 * raw text a second time so that messages can name a line, and applies the keys over the defaults.
 * Applying works on a copy and stops at the first bad key, so a rejected object leaves the config
 * as it was. Errors travel as strings, and an empty one means success.
 */
#include "platform/ads/LocalAdConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/data/JsonFile.h"

namespace platform {

namespace {

using Json = nlohmann::json;
// Sets the field from a value, or returns what the value should have been.
using Setter = std::function<std::string(LocalAdConfig&, const Json&)>;

Setter seconds(double LocalAdConfig::*field) {
    return [field](LocalAdConfig& c, const Json& v) -> std::string {
        // The finiteness test is needed because a NaN, which JSON built in code can hold, would
        // pass both range comparisons.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > 3600)
            return "must be a number of seconds from 0 to 3600";
        c.*field = v.get<double>();
        return {};
    };
}

Setter integer(int LocalAdConfig::*field) {
    return [field](LocalAdConfig& c, const Json& v) -> std::string {
        // Compares at 64 bits, so 3000000000 is refused instead of being cut down to an int. 200.0
        // is refused too, since the library holds it as a float.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
            return "must be a whole number";
        c.*field = v.get<int>();
        return {};
    };
}

template <class E>
Setter word(E LocalAdConfig::*field, std::initializer_list<std::pair<const char*, E>> words) {
    // Copied because an initializer_list does not own its elements: the array behind a list
    // written in the call is gone by the time the setter runs.
    std::vector<std::pair<std::string, E>> table(words.begin(), words.end());
    return [field, table](LocalAdConfig& c, const Json& v) -> std::string {
        std::string allowed;
        for (const auto& [name, value] : table) {
            if (v.is_string() && v.get<std::string>() == name) {
                c.*field = value;
                return {};
            }
            allowed += (allowed.empty() ? "\"" : ", \"") + name + "\"";
        }
        return "must be one of " + allowed;
    };
}

using Fill = LocalAdConfig::Fill;
using Action = LocalAdConfig::Action;
const std::initializer_list<std::pair<const char*, Fill>> kFills = {
    {"ready", Fill::Ready}, {"no_fill", Fill::NoFill}, {"show_fails", Fill::ShowFails}};

// Built on the first call and shared from then on. The string_view keys point at literals, so they
// stay valid.
const std::vector<std::pair<std::string_view, Setter>>& setters() {
    static const std::vector<std::pair<std::string_view, Setter>> table = {
        {"init_state", integer(&LocalAdConfig::initState)},
        {"init_delay", seconds(&LocalAdConfig::initDelay)},
        {"load_delay", seconds(&LocalAdConfig::loadDelay)},
        {"interstitial", word(&LocalAdConfig::interstitial, kFills)},
        {"rewarded", word(&LocalAdConfig::rewarded, kFills)},
        {"rewarded_action",
         word(&LocalAdConfig::rewardedAction, {{"watch", Action::Watch},
                                               {"close_early", Action::CloseEarly},
                                               {"player", Action::Player}})},
        {"reward_after", seconds(&LocalAdConfig::rewardAfter)},
        {"close_after", seconds(&LocalAdConfig::closeAfter)},
        {"autoreload",
         [](LocalAdConfig& c, const Json& v) -> std::string {
             if (!v.is_boolean()) return "must be true or false";
             c.autoreload = v.get<bool>();
             return {};
         }},
        {"error_code", integer(&LocalAdConfig::errorCode)},
        {"error_message",
         [](LocalAdConfig& c, const Json& v) -> std::string {
             if (!v.is_string()) return "must be a text";
             c.errorMessage = v.get<std::string>();
             return {};
         }},
    };
    return table;
}

// The line of the first `"key":` in the text, for messages (0: not found).
int lineOf(const std::string& text, std::string_view key) {
    // The quotes are part of the search, so "rewarded" does not match inside "rewarded_action".
    const std::string quoted = "\"" + std::string(key) + "\"";
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        const size_t colon = text.find_first_not_of(" \t\r\n", at + quoted.size());
        if (colon != std::string::npos && text[colon] == ':')
            return 1 + static_cast<int>(std::count(text.begin(), text.begin() + long(at), '\n'));
    }
    return 0;
}

}  // namespace

std::string LocalAdConfig::apply(const Json& json, const std::string& source,
                                 const std::string& text,
                                 std::initializer_list<std::string_view> extra) {
    if (!json.is_object()) return source + ": the advertising settings must be a JSON object";
    auto where = [&](const std::string& key) {
        const int line = lineOf(text, key);
        return source + (line > 0 ? ": line " + std::to_string(line) : "") + ": key \"" + key +
               "\" ";
    };
    // Setters write to this copy, which replaces the config after the last key has passed.
    LocalAdConfig next = *this;
    // The library keeps object keys sorted, so of several mistakes the one reported is first by
    // name, not first in the file.
    for (const auto& [key, value] : json.items()) {
        if (key == "comment" || std::find(extra.begin(), extra.end(), key) != extra.end()) continue;
        const auto& table = setters();
        const std::string& name = key;  // a lambda may not name a binding (clang 14)
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const auto& entry) { return entry.first == name; });
        // An unknown key is an error, which catches a misspelt setting that would otherwise
        // silently keep its old value.
        if (it == table.end()) return where(key) + "is not a setting";
        if (std::string wrong = it->second(next, value); !wrong.empty())
            return where(key) + wrong + ", got " + value.dump();
    }
    *this = next;
    return {};
}

LocalAdConfigLoad LocalAdConfig::read(const std::filesystem::path& file) {
    auto result = JsonFile::read(file);
    if (!result.json) return {std::nullopt, result.error};
    // Small and readable by now: read again for the lines of keys.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Starts from the defaults, so a key absent from the file keeps its default.
    LocalAdConfig config;
    if (std::string error = config.apply(*result.json, file.string(), text.str()); !error.empty())
        return {std::nullopt, error};
    return {config, {}};
}

}  // namespace platform
