/*
 * Checks the filling of numbered places in a text pattern and the shortest decimal spelling of
 * numbers.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/TextFormat.h"

namespace {

TEST(TextFormat, PutsArgumentsInTheirPlacesAndLeavesTheRest) {
    struct Case {
        const char* pattern;
        const char* want;
    };
    // An argument may be used twice or out of order. A place without an argument, or braces that
    // hold anything but a plain index, stay in the text as written.
    const Case cases[] = {
        {"Interstitial ad paid {0} {1}.", "Interstitial ad paid 1500 USD."},
        {"{1} before {0}", "USD before 1500"},
        {"{0}{0}", "15001500"},
        {"no places", "no places"},
        {"{2} has no argument", "{2} has no argument"},
        {"{x} {} { 0} {0", "{x} {} { 0} {0"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::formatText(c.pattern, {"1500", "USD"}), c.want) << c.pattern;
}

TEST(TextFormat, DecimalTextIsTheShortestThatReadsBack) {
    EXPECT_EQ(platform::decimalText(10.0), "10");
    EXPECT_EQ(platform::decimalText(2.5), "2.5");
    EXPECT_EQ(platform::decimalText(0.1), "0.1");
    EXPECT_EQ(platform::decimalText(1.5f), "1.5");
    // The value is judged as a float: widened to double it would need more digits, about
    // 31.96666718, to read back.
    EXPECT_EQ(platform::decimalText(static_cast<float>(31.966666666)), "31.966667");
    EXPECT_EQ(platform::decimalText(0.0f), "0");
}

}  // namespace
