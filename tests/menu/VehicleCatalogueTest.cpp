// The garage's vehicle file: the shipped one as the game needs it, and the
// refusals of bad entries, each naming the file and the entry.
#include <gtest/gtest.h>

#include "menu/VehicleCatalogue.h"
#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "platform/ui/SpriteAtlas.h"

namespace {

using parkline::VehicleCatalogue;
using state::Family;

// The price and ad tables are matched by position, so reordering the vehicles in the file fails
// here even if no value changes. The size is asserted first because the loop indexes both tables
// with it.
TEST(VehicleCatalogue, TheShippedFileHoldsElevenVehiclesWithTheirOffers) {
    auto r = VehicleCatalogue::load(platform::AssetPath::of("vehicles.json"));
    ASSERT_TRUE(r) << r.error;
    const auto& v = r.catalogue->vehicles;
    ASSERT_EQ(v.size(), 11u);
    const int prices[] = {0, 1500, 2500, 3500, 5000, 6500, 8000, 10000, 12500, 15000, 20000};
    const int ads[] = {0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 8};
    // The atlas is needed to prove that the button picture named by a patterned paint really
    // exists.
    const auto atlas = platform::SpriteAtlas::standard();
    int withoutSpoiler = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(v[i].name);
        EXPECT_EQ(v[i].price, prices[i]);
        EXPECT_EQ(v[i].adsRequired, ads[i]);
        EXPECT_GE(v[i].paint.size(), 8u);
        int textured = 0;
        for (const auto& p : v[i].paint) {
            // The comparison counts as 0 or 1, so this adds up the paints that carry a pattern.
            textured += p.Texture != nullptr;
            // A patterned paint's button shows the pattern.
            if (p.Texture) {
                EXPECT_NE(atlas->find(p.btnTexture), nullptr) << p.btnTexture;
            }
        }
        EXPECT_GE(textured, 2);
        EXPECT_EQ(v[i].windowTint.size(), 6u);
        EXPECT_EQ(v[i].rim.size(), 8u);
        EXPECT_EQ(v[i].caliper.size(), 6u);
        // An empty list is how a vehicle says it has no spoiler; otherwise all six colours are
        // required. The empty ones are counted for the check after the loop.
        EXPECT_TRUE(v[i].spoiler.empty() || v[i].spoiler.size() == 6u);
        withoutSpoiler += v[i].spoiler.empty();
        // This one stops the test on failure, because the next line reads element 0 and an empty
        // list has none.
        ASSERT_EQ(v[i].camber.size(), 4u);
        EXPECT_EQ(v[i].camber[0], glm::vec2(0));
        EXPECT_EQ(v[i].suspension.size(), 4u);
    }
    EXPECT_GE(withoutSpoiler, 3);
}

// Every case spoils one field of an otherwise valid entry, so the message can only come from that
// field.
TEST(VehicleCatalogue, BadEntriesAreRefusedNamingFileAndEntry) {
    const std::string good =
        R"({"name": "Box", "price": 10, "adsRequired": 1, "paint": [{"color": [1, 0, 0]}],
            "windowTint": [[0, 0, 0, 0.5]], "rim": [[1, 1, 1]], "caliper": [[1, 0, 0]],
            "spoiler": [], "camber": [[0, 0]], "suspension": [[0.2, 0.2]]})";
    // Puts the edited copy behind an untouched one, so the faulty entry has index 1 and the
    // expected messages say "vehicle 1", counted from 0. An empty value removes the key, as the
    // missing price case needs.
    auto with = [&](const std::string& key, const std::string& value) {
        auto j = nlohmann::json::parse(good);
        if (value.empty())
            j.erase(key);
        else
            j[key] = nlohmann::json::parse(value);
        return nlohmann::json{{"vehicles", {nlohmann::json::parse(good), j}}};
    };
    struct Case {
        nlohmann::json file;
        std::string message;
    };
    const Case cases[] = {
        {nlohmann::json::object(), "test.json: needs a \"vehicles\" list"},
        {with("price", ""), "test.json: vehicle 1 (Box): missing field \"price\""},
        {with("adsRequired", "-1"), "vehicle 1 (Box): \"adsRequired\" must be a whole number"},
        {with("rim", "[[1, 2, 0]]"), "vehicle 1 (Box): rim 0 must hold numbers from 0 to 1"},
        {with("paint", R"([{"color": [1, 1, 1], "pattern": "dots", "patternColor": [0, 0, 0]}])"),
         "vehicle 1 (Box): paint 0: unknown pattern \"dots\""},
        {with("camber", "[]"), "vehicle 1 (Box): \"camber\" must be a list of 1"},
        {with("suspension", "[[0.2, 0]]"), "vehicle 1 (Box): suspension 0 must be positive"},
    };
    platform::LogCapture log;
    for (const Case& c : cases) {
        auto r = VehicleCatalogue::fromJson(c.file, "test.json");
        EXPECT_FALSE(r);
        // A substring match, which lets most cases leave out the file name at the front of the
        // message.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    // The counterpart to the refusals: the same editing route with a valid value loads, here one
    // spoiler colour in place of the empty list.
    EXPECT_TRUE(VehicleCatalogue::fromJson(with("spoiler", "[[1, 1, 1]]"), "test.json"));
}

// With no vehicles in the file, asking for number 12 still leaves one option in each family, so
// option 0 can be shown, and none for the spoiler. The gap is logged with the vehicle's number.
TEST(VehicleCatalogue, AVehicleWithoutAnEntryGetsItsNeutralOptions) {
    auto r = VehicleCatalogue::fromJson(nlohmann::json{{"vehicles", nlohmann::json::array()}}, "x");
    ASSERT_TRUE(r);
    platform::LogCapture log;
    parkline::vehicledata d;
    r.catalogue->fill(d, 12);
    for (Family f : state::kFamilies)
        EXPECT_EQ(d.optionCount(f), f == Family::Spoiler ? 0 : 1);
    // Guards the next line, since back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find("vehicle 12"), std::string::npos);
}

}  // namespace
