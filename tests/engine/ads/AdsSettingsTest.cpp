/*
 * Checks how the ad settings are read from JSON: that given values arrive in their fields, that a
 * wrong value is reported with its path and what was expected, and that the shipped file loads.
 * Most cases go through a small helper that parses text held in the test; the last test reads real
 * paths through `Load`.
 */
#include "engine/ads/AdsSettings.h"

#include "engine/json/ContentFaults.h"
#include "engine/json/JsonReader.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Expects well-formed JSON, since the parsed document is used directly. The mistakes tested below
// lie in the values, not in the syntax.
AdsSettings Parse(std::string_view text) {
    auto document = JsonDocument::Parse(text, "ads.json");
    return AdsSettings::FromJson(JsonNode(*document));
}

TEST(AdsSettingsTest, ReadsEveryFormatAndTheForcedOutcomes) {
    // The word "never" in place of a number becomes an empty delay, and a latency pair is read as
    // minimum then maximum.
    AdsSettings s = Parse(R"({"seed": 9, "initDelaySeconds": "never", "consentDialogApplies": true,
        "networkReachable": false,
        "interstitial": {"fillRate": 0.25, "latencySeconds": [0.1, 0.2], "outcomes": ["no_fill", "timeout", "fill"]},
        "rewarded": {"reward": "after_hidden", "rewardDelaySeconds": 1, "outcomes": ["display_failed"]},
        "banner": {"retrySeconds": 5, "outcomes": ["network_error"]},
        "services": {"socialInitSeconds": 2, "socialInitFails": true}})");
    EXPECT_EQ(s.seed, 9u);
    EXPECT_FALSE(s.initDelaySeconds.has_value());
    EXPECT_TRUE(s.consentDialogApplies);
    EXPECT_FALSE(s.networkReachable);
    EXPECT_FLOAT_EQ(s.interstitial.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.interstitial.latencyMax, 0.2f);
    EXPECT_EQ(s.interstitial.outcomes, (std::vector{AdOutcome::NoFill, AdOutcome::Timeout, AdOutcome::Fill}));
    EXPECT_EQ(s.rewarded.reward, RewardTiming::AfterHidden);
    EXPECT_EQ(s.rewarded.outcomes, std::vector{AdOutcome::DisplayFailed});
    EXPECT_FLOAT_EQ(s.banner.bannerRetrySeconds, 5);
    EXPECT_FLOAT_EQ(s.services.socialInitSeconds, 2);
    EXPECT_TRUE(s.services.socialInitFails);
    // An empty object is valid and gives the default delay of 0.5 s. The fallback of -1 makes a
    // missing delay fail the comparison.
    EXPECT_FLOAT_EQ(Parse("{}").initDelaySeconds.value_or(-1), 0.5f);
}

TEST(AdsSettingsTest, EveryFaultNamesItsPathAndWhatWasExpected) {
    // Each row gives the text, the path of the fault, part of what was expected and, in some rows,
    // what was found. In [2, 1] the maximum may not be below the minimum, so the fault lies at
    // index 1 and asks for a number from 2. A reward is known only under "rewarded", so an
    // interstitial with one has an unknown member.
    const Testing::ContentFault cases[] = {
        {R"({"initDelaySeconds": "soon"})", "/initDelaySeconds", "\"never\"", "\"soon\""},
        {R"({"initDelaySeconds": -1})", "/initDelaySeconds", "a number from 0"},
        {R"({"interstitial": {"fillRate": 1.5}})", "/interstitial/fillRate", "a number from 0 to 1"},
        {R"({"interstitial": {"latencySeconds": [2, 1]}})", "/interstitial/latencySeconds/1",
         "a number from 2"},
        {R"({"interstitial": {"latencySeconds": 1}})", "/interstitial/latencySeconds",
         "an array of 2 numbers"},
        {R"({"rewarded": {"outcomes": ["fill", "nofill"]}})", "/rewarded/outcomes/1", "\"no_fill\"",
         "\"nofill\""},
        {R"({"rewarded": {"reward": "sometimes"}})", "/rewarded/reward", "\"after_hidden\""},
        {R"({"interstitial": {"reward": "never"}})", "/interstitial/reward", "a known member"},
        {R"({"banner": {"retrySeconds": 0}})", "/banner/retrySeconds", "a number from 0.1"},
        {R"({"services": {"socialInitFails": 1}})", "/services/socialInitFails", "true or false"},
        {R"({"fillrate": 1})", "/fillrate", "a known member", "\"fillrate\""},
    };
    // The parsed settings are dropped because only the reported fault matters.
    Testing::ExpectFaults(cases, "ads.json", [](const char* text) { Parse(text); });
}

TEST(AdsSettingsTest, TheShippedFileLoadsAndAMissingOneIsAnError) {
    auto shipped = AdsSettings::Load(std::filesystem::path(SLINGSHOT_CONTENT_DIR) / "ads.json", "ads.json");
    // Stops here on failure, printing the reason, because the settings are read through the result
    // next.
    ASSERT_TRUE(shipped) << shipped.Err().Text();
    // The shipped settings must give a delay, as "never" would leave the SDK uninitialised.
    EXPECT_TRUE(shipped->initDelaySeconds.has_value());
    auto missing = AdsSettings::Load("/nonexistent/ads.json", "/nonexistent/ads.json");
    // A file that is not there gives an error naming it, rather than quietly falling back to the
    // defaults.
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Err().file, "/nonexistent/ads.json");
}

} // namespace
} // namespace Engine
