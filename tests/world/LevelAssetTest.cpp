// Level asset text and the checks made before a level is placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/JsonFile.h"
#include "platform/log/Log.h"
#include "world/LevelAsset.h"
#include "world/LevelAssetLoader.h"
#include "world/TemplateRoles.h"

namespace {

using parkline::LevelAsset;
using parkline::LevelAssetLoader;
using parkline::Role;
using parkline::ScriptableLevel;
using parkline::TemplateRoles;

// Holds template 18 for plain pieces and each numbered role. The null third argument is enough
// because these tests load and check levels but place nothing.
parkline::TemplateCatalogue catalogue() {
    parkline::TemplateCatalogue c;
    c.add(18, "t18", nullptr);
    for (const auto& e : TemplateRoles::entries())
        c.add(e.number, "t" + std::to_string(e.number), nullptr);
    return c;
}

// Three records with different jobs: one with quotes in its name and numbers that are awkward as
// text, one left wholly empty, and a parking bay, which a level that is not a race must have.
ScriptableLevel sample() {
    ScriptableLevel l;
    // glm::quat takes w first, so {1, 0, 0, 0} is no rotation. The level text puts w last and
    // writes the same value as [0, 0, 0, 1].
    l.models.push_back({"Barrier \"A\"", 18, {0.1f, -2.5f, 1e-5f}, {1, 0, 0, 0}, {1, 2, 3}});
    // An empty record is legal and must survive both the text and the check. The exemption is for
    // a record with nothing filled in: RefusesWhatTheFormatForbids sets one field of it and gets a
    // refusal.
    l.models.push_back({});
    l.models.push_back(
        {"Bay", 42, {3, 0, 7}, glm::normalize(glm::quat(0.9f, 0, 0.3f, 0)), {1, 1, 1}});
    return l;
}

// Goes from level to text to JSON to level and back to text. Comparing the levels shows that no
// float loses a bit on the way, and comparing the texts shows that writing is repeatable, so
// saving an unchanged level does not alter its file.
TEST(LevelAsset, TextRoundTripsExactlyWithFieldsInOrder) {
    const ScriptableLevel l = sample();
    const std::string text = LevelAsset::toText(l);
    EXPECT_NE(text.find("{\"name\": \"Barrier \\\"A\\\"\", \"modelNumber\": 18, \"position\": "
                        "[0.1, -2.5, 1e-05], \"rotation\": [0, 0, 0, 1], \"scale\": [1, 2, 3]}"),
              std::string::npos)
        << text;
    auto json = platform::JsonFile::parse(text, "t");
    ASSERT_TRUE(json.json) << json.error;
    ScriptableLevel back;
    std::string error;
    ASSERT_TRUE(LevelAsset::fromJson(*json.json, back, error)) << error;
    EXPECT_EQ(back, l);
    EXPECT_EQ(LevelAsset::toText(back), text);
}

// Each text is valid JSON with one wrong shape, and the whole message must match, including the
// index of the record, which counts from 0.
TEST(LevelAsset, RefusesBadShapesNamingTheRecord) {
    const std::string good = R"("name": "a", "modelNumber": 18, "position": [0,0,0], )"
                             R"("rotation": [0,0,0,1], "scale": [1,1,1])";
    struct Case {
        std::string text;
        const char* error;
    };
    // Fields are read in order and the first problem is the one reported, so a record can stop
    // right after the bad field. 4294967296 is 2 to the power of 32, too big for 32 bits, and 1e39
    // fits a double but is above the largest float, about 3.4e38.
    const Case cases[] = {
        {R"([])", "the level is not a JSON object"},
        {R"({})", "missing field \"models\""},
        {R"({"models": {}})", "\"models\" must be an array"},
        {R"({"models": [1]})", "record 0: record is not an object"},
        {R"({"models": [{)" + good + R"(}, {"modelNumber": 18}]})",
         "record 1: missing field \"name\""},
        {R"({"models": [{"name": 3, "modelNumber": 1}]})", "record 0: \"name\" must be text"},
        {R"({"models": [{"name": "a", "modelNumber": 1.5}]})",
         "record 0: \"modelNumber\" must be an integer"},
        {R"({"models": [{"name": "a", "modelNumber": 4294967296}]})",
         "record 0: \"modelNumber\" is outside the 32-bit range"},
        {R"({"models": [{"name": "a", "modelNumber": 1, "position": [0,0]}]})",
         "record 0: \"position\" must be an array of 3 numbers"},
        {R"({"models": [{"name": "a", "modelNumber": 1, "position": [0,0,"x"]}]})",
         "record 0: \"position\" must be an array of 3 numbers"},
        {R"({"models": [{"name": "a", "modelNumber": 1, "position": [0,0,1e39]}]})",
         "record 0: \"position\" holds a value that is not a finite 32-bit number"},
        {R"({"models": [{)" + good + R"(, "colour": 1}]})", "record 0: unknown field \"colour\""},
    };
    for (const auto& c : cases) {
        auto json = platform::JsonFile::parse(c.text, "t");
        // The text must parse, so that the refusal below comes from fromJson() and not from broken
        // syntax.
        ASSERT_TRUE(json.json) << c.text;
        ScriptableLevel out;
        std::string error;
        EXPECT_FALSE(LevelAsset::fromJson(*json.json, out, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Each case breaks one thing in an otherwise good level. Refusals carry the level's name and,
// where one record is to blame, its index, and the same text must also be logged as an error.
TEST(LevelAssetLoader, ChecksTheWholeLevelBeforePlacing) {
    const auto cat = catalogue();
    // Changes record 0, the plain piece, in a fresh copy of the sample, so cases do not affect
    // each other.
    auto with = [](auto change) {
        ScriptableLevel l = sample();
        change(l.models[0]);
        return l;
    };
    struct Case {
        ScriptableLevel level;
        bool race;
        const char* error;  // nullptr: accepted
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {sample(), false, nullptr},
        {with([](auto& d) {
             // A length of 1.0005 counts as rounding: the level is accepted, and the rotation
             // comes back with length 1, as the loop below checks.
             d.rotation = {1.0005f, 0, 0, 0};
         }),
         false, nullptr},
        {with([](auto& d) {
             // A length of 1.01 is beyond the tolerance and is refused instead of being
             // normalised.
             d.rotation = {1.01f, 0, 0, 0};
         }),
         false, "lvl: record 0: rotation is not a unit quaternion (length 1.010000)"},
        {with([&](auto& d) { d.position.y = inf; }), false,
         "lvl: record 0: position is not finite"},
        {with([](auto& d) { d.scale.z = 0; }), false, "lvl: record 0: scale is not positive"},
        {with([](auto& d) { d.scale.x = -1; }), false, "lvl: record 0: scale is not positive"},
        {with([](auto& d) { d.modelNumber = 77; }), false,
         "lvl: record 0: no template numbered 77"},
        {with([](auto& d) { d.modelNumber = 184; }), false,
         "lvl: record 0: a path point (184) before any path container (84)"},
        {ScriptableLevel{{sample().models[0]}}, false,
         "lvl: no parking bay (template 42 or 43) in a level that is not a race"},
        {ScriptableLevel{{sample().models[0]}}, true, nullptr},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy
        // the check.
        platform::LogCapture log;
        auto r = LevelAssetLoader::check(c.level, "lvl", cat, c.race);
        if (!c.error) {
            ASSERT_TRUE(r) << r.error;
            for (const auto& d : r.level->models) {
                // The empty record has no template number, and its rotation is not brought to unit
                // length.
                if (d.modelNumber) {
                    EXPECT_NEAR(glm::length(d.rotation), 1.0f, 1e-6f);
                }
            }
            continue;
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(log.contains(platform::LogLevel::Error, c.error));
    }
}

// Walks the role table, so a role added there is tested without a change here. A piece placed
// first must be refused; the same level with a fitting parent in front of it must pass.
TEST(LevelAssetLoader, EveryPieceMustComeAfterTheRoleItIsPlacedUnder) {
    const auto cat = catalogue();
    for (const auto& piece : TemplateRoles::entries()) {
        // A piece that goes under the scenery itself needs no earlier record, so there is no order
        // to break.
        if (piece.under == Role::Scenery) continue;
        SCOPED_TRACE(piece.number);
        platform::LogCapture log;
        ScriptableLevel early = sample();
        // Goes in at the front, where no record comes before it that could be its parent.
        early.models.insert(early.models.begin(),
                            {"piece", piece.number, {}, {1, 0, 0, 0}, {1, 1, 1}});
        EXPECT_FALSE(LevelAssetLoader::check(early, "lvl", cat, false));
        // Tries each template with the wanted role in turn, since more than one number can serve
        // as parent.
        for (const auto& parent : TemplateRoles::entries()) {
            if (parent.role != piece.under) continue;
            ScriptableLevel after = early;
            // The parent becomes record 0 and pushes the piece to record 1, which is the order the
            // check asks for.
            after.models.insert(after.models.begin(),
                                {"parent", parent.number, {}, {1, 0, 0, 0}, {1, 1, 1}});
            // A moving platform needs both of its stations somewhere after it.
            if (parent.role == Role::Platform)
                for (int32_t station : {TemplateRoles::kPlatformStart, TemplateRoles::kPlatformEnd})
                    after.models.push_back({"station", station, {}, {1, 0, 0, 0}, {1, 1, 1}});
            const auto r = LevelAssetLoader::check(after, "lvl", cat, false);
            EXPECT_TRUE(r) << parent.number << ": " << r.error;
        }
    }
}

// Each file fails at a different stage: opening, parsing, nesting depth, size, and the shape of a
// record. A refusal has to come back as a result with a message, even for 100000 nested arrays.
TEST(LevelAssetLoader, RefusesUnreadableFilesWithoutCrashing) {
    const auto dir = std::filesystem::path(PARKLINE_BINARY_DIR) / "level-asset-test";
    std::filesystem::create_directories(dir);
    // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before the path is returned.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    const auto cat = catalogue();
    struct Case {
        std::filesystem::path file;
        std::string contains;
    };
    // missing.json is named but not written. huge.json is 9 MiB of spaces, so its size has to be
    // noticed before its content is found not to be JSON.
    const Case cases[] = {
        {dir / "missing.json", "missing.json: no such file"},
        {write("broken.json", "{\"models\": [}"), "broken.json: not valid JSON"},
        {write("deep.json", std::string(100000, '[') + std::string(100000, ']')),
         "deep.json: nested deeper than 64"},
        {write("huge.json", std::string(9u << 20, ' ')), "huge.json: file too large"},
        {write("types.json", R"({"models": [{"name": "a", "modelNumber": "18"}]})"),
         "types.json: record 0: \"modelNumber\" must be an integer"},
    };
    for (const auto& c : cases) {
        auto r = LevelAssetLoader::load(c.file, cat, false);
        EXPECT_FALSE(r);
        // Searches inside the message because the error may begin with a directory that depends on
        // the build.
        EXPECT_NE(r.error.find(c.contains), std::string::npos) << r.error;
    }
    // The same writer and loader with a good level, which shows that the refusals above come from
    // the files' content and not from the setup.
    auto ok = LevelAssetLoader::load(write("ok.json", LevelAsset::toText(sample())), cat, false);
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_EQ(ok.level->models.size(), 3u);
}

}  // namespace

namespace {

// What the format forbids is refused, naming the file and the reason; a
// level larger than the documented size is refused before it is placed.
TEST(LevelAssetLoader, RefusesWhatTheFormatForbids) {
    const auto dir = std::filesystem::path(PARKLINE_BINARY_DIR) / "level-asset-test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    // Filling in part of the empty record ends its exemption, so the fields left at their defaults
    // are then checked like those of any other record.
    auto withEmpty = [](auto change) {
        ScriptableLevel l = sample();
        change(l.models[1]);  // the empty record
        return LevelAsset::toText(l);
    };
    ScriptableLevel big = sample();
    // One more than the 4096 records allowed. resize() keeps the three sample records and fills
    // the rest with copies of the plain piece, so the count is the one thing wrong.
    big.models.resize(4097, sample().models[0]);
    const std::string good = LevelAsset::toText(sample());
    struct Case {
        std::filesystem::path file;
        std::string contains;
    };
    // In nul.json a complete level comes before the NUL byte, so reading must not stop there and
    // accept the first part. In large.json the level is followed by 1 MiB of spaces, which JSON
    // allows, so size alone is the reason.
    const Case cases[] = {
        {write("nul.json", good + std::string(1, '\0') + "{garbage"),
         "nul.json: holds a NUL byte at offset"},
        {write("extra.json", R"({"models": [], "version": 2})"),
         "extra.json: unknown field \"version\""},
        {write("zeroquat.json", withEmpty([](auto& d) {
                   d.scale = {1, 1, 1};
               })),
         "zeroquat.json: record 1: rotation is not a unit quaternion"},
        {write("negscale.json", withEmpty([](auto& d) {
                   // Gives the record a valid rotation, so that the check gets as far as the
                   // negative scale.
                   d.rotation = {1, 0, 0, 0};
                   d.scale = {-1, 1, 1};
               })),
         "negscale.json: record 1: scale is not positive"},
        {write("many.json", LevelAsset::toText(big)), "many.json: 4097 records, at most 4096"},
        {write("large.json", good + std::string(1u << 20, ' ')), "large.json: file too large"},
    };
    const auto cat = catalogue();
    for (const auto& c : cases) {
        platform::LogCapture log;
        auto r = LevelAssetLoader::load(c.file, cat, false);
        EXPECT_FALSE(r) << c.contains;
        EXPECT_NE(r.error.find(c.contains), std::string::npos) << r.error;
    }
}

// A stray byte in a level file ends in a message that prints as JSON.
TEST(LevelAssetLoader, ARefusalWithAStrayByteStillPrints) {
    const auto file = std::filesystem::path(PARKLINE_BINARY_DIR) / "level-asset-test" / "byte.json";
    // Makes the directory itself, so the test does not depend on another one having run first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "{\"models\": [{\"name\": \"a\xff\"}]}";
    platform::LogCapture log;
    auto r = LevelAssetLoader::load(file, catalogue(), false);
    ASSERT_FALSE(r);
    EXPECT_NO_THROW((void)nlohmann::json(r.error).dump());
    // Stops here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NO_THROW((void)nlohmann::json(log.lines().back().text).dump());
}

}  // namespace

// The depth limit counts containers only: brackets in strings (quotes
// escaped or not) do not count, the limit itself is allowed, one more is
// refused (for objects as for arrays), and text broken before it gets too
// deep reads as broken.
TEST(JsonFile, DepthLimitCountsContainersNotBracketsInStrings) {
    // Builds n arrays around the inner text; nestObjects() does the same with objects, each
    // holding the next one under a key.
    auto nest = [](int n, const std::string& inner) {
        return std::string(n, '[') + inner + std::string(n, ']');
    };
    auto nestObjects = [](int n, const std::string& inner) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "{\"k\": ";
        return text + inner + std::string(n, '}');
    };
    const std::string brackets(200, '[');
    struct Case {
        std::string text;
        const char* error;  // empty: parses
    };
    // In the string cases an escaped quote does not end the string, so its 200 brackets stay text.
    // An escaped backslash followed by a quote does end it, so the 70 arrays after it are real and
    // lie inside 3 more, 73 deep. The last case lacks a comma before its arrays, so the syntax
    // error comes first.
    const Case cases[] = {
        {nest(64, "1"), ""},
        {nest(64, "[]"), ""},
        {nest(65, "1"), "t: nested deeper than 64"},
        {nestObjects(64, "1"), ""},
        {nestObjects(64, "{}"), ""},
        {nestObjects(65, "1"), "t: nested deeper than 64"},
        {nest(3, "\"" + brackets + "\""), ""},
        {nest(3, "\"\\\"" + brackets + "\""), ""},
        {nest(3, "\"\\\\\"," + nest(70, "1")), "t: nested deeper than 64"},
        {"[1 " + nest(70, "1") + "]", "t: not valid JSON"},
    };
    for (const auto& c : cases) {
        auto r = platform::JsonFile::parse(c.text, "t");
        EXPECT_EQ(r.json.has_value(), std::string(c.error).empty()) << c.text;
        // Compares only the beginning, since the parser may add its own detail after it. For an
        // empty expected error this compares nothing, and the has_value() check above carries the
        // case.
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << c.text;
    }
}
