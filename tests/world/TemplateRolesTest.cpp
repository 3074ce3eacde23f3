/*
 * Checks the role table for consistency, entry by entry, then tries sample numbers against its
 * lookups and message texts.
 */
#include <gtest/gtest.h>

#include <set>

#include "world/TemplateRoles.h"

using parkline::Role;
using parkline::TemplateRoles;

TEST(TemplateRoles, EachNumberOnceAndEveryPieceHasSomethingToGoUnder) {
    std::set<int32_t> numbers;
    for (const auto& e : TemplateRoles::entries()) {
        SCOPED_TRACE(e.number);
        // insert reports false for a number already in the set, which catches duplicates.
        EXPECT_TRUE(numbers.insert(e.number).second);
        EXPECT_NE(e.number, TemplateRoles::kEmpty);
        // Scenery is the answer for unlisted numbers, so a listed entry must have another role.
        EXPECT_NE(e.role, Role::Scenery);
        EXPECT_EQ(TemplateRoles::roleOf(e.number), e.role);
        if (e.under != Role::Scenery) {
            EXPECT_FALSE(TemplateRoles::numbers(e.under).empty());
        }
    }
    for (const auto& r : TemplateRoles::renumbers()) {
        // Neither end of a renumbering may be a role number, or changing a material could give or
        // take away a role.
        EXPECT_FALSE(TemplateRoles::isRole(r.from)) << r.from;
        EXPECT_FALSE(TemplateRoles::isRole(r.to)) << r.to;
    }
}

TEST(TemplateRoles, UnlistedNumbersAreSceneryAndMessagesNameEveryNumberOfARole) {
    for (int32_t n : {0, 18, 26, 999}) {
        EXPECT_EQ(TemplateRoles::roleOf(n), Role::Scenery) << n;
        EXPECT_EQ(TemplateRoles::entry(n), nullptr) << n;
    }
    EXPECT_TRUE(TemplateRoles::isBay(42));
    EXPECT_TRUE(TemplateRoles::isBay(43));
    EXPECT_FALSE(TemplateRoles::isBay(16));
    EXPECT_EQ(TemplateRoles::describe(Role::Platform, "/"), "moving platform (380/390)");
    EXPECT_EQ(TemplateRoles::numbers(Role::Bay, " or "), "42 or 43");
    EXPECT_EQ(TemplateRoles::renumberByMaterial(26, "Container Orange"), 25);
    // A material without a rule leaves the number as it is.
    EXPECT_EQ(TemplateRoles::renumberByMaterial(26, "rust"), 26);
}
