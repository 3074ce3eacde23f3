/*
 * Places generated levels in the mode table and turns the table back into text. setLevel() reports
 * a bad position as a message, while levelName() and format() read the table unchecked and need
 * its modes to be there already. The ordered JSON type keeps keys in the order they were inserted,
 * so the written lines keep it too.
 */
#include "levelgen/ModeTableText.h"

#include <cctype>

namespace parkline {

std::string ModeTableText::setLevel(nlohmann::ordered_json& table, int mode, int level,
                                    const nlohmann::ordered_json& entry) {
    if (!table.contains("modes") || !table["modes"].is_array() || mode < 0 ||
        mode >= static_cast<int>(table["modes"].size()))
        return "mode " + std::to_string(mode) + ": not in the mode table";
    auto& levels = table["modes"][static_cast<size_t>(mode)]["levels"];
    // Level 0 wraps round to a huge index, so the test below checks level itself before using the
    // index. With 3 levels, level 4 appends and level 5 is refused, which leaves no holes.
    const auto index = static_cast<size_t>(level - 1);
    if (level < 1 || index > levels.size())
        return "level " + std::to_string(level) + ": mode " + std::to_string(mode) + " has " +
               std::to_string(levels.size()) + " levels; the next must be " +
               std::to_string(levels.size() + 1);
    if (index == levels.size())
        levels.push_back(entry);
    else
        levels[index] = entry;
    return "";
}

std::string ModeTableText::levelName(const nlohmann::ordered_json& table, int mode, int level) {
    std::string prefix;
    const auto& m = table["modes"][static_cast<size_t>(mode)];
    if (!m["levels"].empty()) {
        prefix = m["levels"][0].value("name", "");
        // Only trailing digits go, so the space before them stays. The cast is needed because
        // isdigit() is undefined for negative char values.
        while (!prefix.empty() && std::isdigit(static_cast<unsigned char>(prefix.back())))
            prefix.pop_back();
    }
    // Reached with no levels yet, or when the first name is empty or all digits.
    if (prefix.empty()) prefix = m.value("modeName", "Level") + " ";
    return prefix + std::to_string(level);
}

namespace {

// One line, spaced as people write it: {"a": 1, "b": [1, 2]}.
std::string oneLine(const nlohmann::ordered_json& v) {
    std::string out;
    if (v.is_object()) {
        out += "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            // dump() on the key adds the quotes and escapes; the value recurses, so nested objects
            // and arrays stay on the same line.
            out += (first ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + oneLine(value);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        out += "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + oneLine(v[i]);
        return out + "]";
    }
    return v.dump();
}

}  // namespace

std::string ModeTableText::format(const nlohmann::ordered_json& table) {
    std::string out = "{\n  \"modes\": [\n";
    const auto& modes = table["modes"];
    for (size_t i = 0; i < modes.size(); ++i) {
        const auto& m = modes[i];
        // Only modeName and levels are written for a mode; another key would need its own output
        // here.
        out += "    {\"modeName\": " + m["modeName"].dump() + ", \"levels\": [";
        const auto& levels = m["levels"];
        for (size_t l = 0; l < levels.size(); ++l)
            out += std::string(l ? ",\n" : "\n") + "      " + oneLine(levels[l]);
        out += levels.empty() ? "]}" : "\n    ]}";
        out += i + 1 < modes.size() ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}

}  // namespace parkline
