/*
 * Runs the advertising wrapper against a simulated SDK, with time advanced by hand in frames of
 * 0.05 s. A test chooses the SDK's answers in the ads settings before it builds the fixture, calls
 * Start to create the wrapper, then alternates requests with frames, because the SDK's
 * notifications arrive while frames run. Results are read from the wrapper's finished and reward
 * flags, the SDK's own state, the captured log and the reported events. Tests that are not about
 * the wait between interstitials pass a cooldown of 0, so that it cannot hide the behaviour they
 * check.
 */
#include "game/services/AppLovin.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace Client::Test {
namespace {

using Engine::AdOutcome;
using Engine::LogLevel;

TEST(AppLovinTest, StartsTheSdkLoadsBothFormatsAndCreatesTheBanner) {
    ServicesFixture f;
    AppLovin& ads = f.Start();
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "AppLovin.Start"), 1);
    // One second covers the initialisation, which has no delay here, and the 0.5 s each load
    // takes.
    f.Seconds(1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "AppLovin.OnInitializedEvent"), 1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "AppLovin.LoadInterstitial(adUnitId=inter-android)"), 1);
    EXPECT_EQ(
        f.log.Count(LogLevel::Info, "AppLovin.OnInterstitialLoadedEvent(adUnitId=inter-android, adInfo={"),
        1);
    EXPECT_TRUE(f.sdk->IsInterstitialReady("inter-android"));
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    const Engine::BannerState* banner = f.sdk->FindBanner("banner-android");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, Engine::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->backgroundColor, glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(ads.needShowGdrp());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "test-key"), 0); // the SDK key never reaches the log
}

TEST(AppLovinTest, TheConsentDialogFlagFollowsTheSdk) {
    Engine::AdsSettings settings = QuickAds();
    settings.consentDialogApplies = true;
    ServicesFixture f(settings);
    AppLovin& ads = f.Start();
    // Start has run a single frame and the SDK has not reported yet, so a flag read this early
    // says nothing about the dialog.
    EXPECT_FALSE(ads.needShowGdrp());
    f.Frames(2);
    EXPECT_TRUE(ads.needShowGdrp());
    ads.SetHasUserConsent(true);
    EXPECT_TRUE(f.sdk->HasUserConsent());
}

TEST(AppLovinTest, TheSdkNeverReadyShowsNothingAndLoadsNothing) {
    Engine::AdsSettings never = QuickAds();
    // With no delay set the SDK never reports that it is ready. The cooldown of 0 below rules out
    // the cooldown as the reason why no interstitial appears.
    never.initDelaySeconds.reset();
    ServicesFixture f(never, 0);
    AppLovin& ads = f.Start();
    f.Seconds(10);
    // This tells that the wrapper has started, not that the SDK is ready: it is true even though
    // the SDK never answers.
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "AppLovin.LoadInterstitial"), 0);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowBanner();
    EXPECT_FALSE(ads.isBannerActive());
    ads.ShowInterstitialIfReady(3);
    // A request that cannot be served finishes at once, so a game that waits for the flag does not
    // hang.
    EXPECT_TRUE(ads.interstitialFinished);
    ads.ShowRewardedVideo("get_hp", 3);
    EXPECT_TRUE(ads.rewardedVideoFinished);
    EXPECT_FALSE(ads.rewardedVideoRewardEarned);
    EXPECT_EQ(f.EventResults(), (std::vector<std::string>{"video_ads_available not_available",
                                                          "video_ads_available not_available"}));
}

TEST(AppLovinTest, TheFirstInterstitialWaitsForTheCooldownThenShowsUntilClosed) {
    ServicesFixture f;
    AppLovin& ads = f.Start();
    // By 2 s the ad has loaded, so only the cooldown of 60 s can hold it back.
    f.Seconds(2);
    ads.ShowInterstitialIfReady(1);
    EXPECT_TRUE(ads.interstitialFinished);
    EXPECT_TRUE(f.Events().empty()); // inside the cooldown nothing is reported

    f.Seconds(60);
    ads.ShowInterstitialIfReady(4);
    EXPECT_FALSE(ads.interstitialFinished);
    EXPECT_EQ(f.EventResults(),
              (std::vector<std::string>{"video_ads_available success", "video_ads_watch start"}));
    // The watched result comes with the display, not with the close: it is reported one frame in,
    // while the ad still has almost 3 s to run.
    f.Frames(1);
    EXPECT_EQ(f.EventResults().back(), "video_ads_watch watched");
    EXPECT_EQ(f.log.Count(LogLevel::Info, "OnInterstitialDisplayedEvent"), 1);
    // Together with the frame above this makes 2.95 s of the ad's 3 s; the next 0.2 s take it past
    // the end.
    f.Seconds(2.9);
    EXPECT_FALSE(ads.interstitialFinished);
    f.Seconds(0.2);
    EXPECT_TRUE(ads.interstitialFinished);
    EXPECT_NEAR(ads.prevInterstitialTime, f.Time(), 0.2);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "AppLovin.OnInterstitialDismissedEvent"), 1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "AppLovin.LoadInterstitial("), 2); // reloaded on close
    EXPECT_EQ(f.Events().back()["params"]["level_number"], 4);

    f.Seconds(30);
    ads.ShowInterstitialIfReady(5); // the cooldown runs from the close
    EXPECT_TRUE(ads.interstitialFinished);
    // The three events belong to the ad that was shown; the refused request has added none.
    EXPECT_EQ(f.Events().size(), 3u);
}

TEST(AppLovinTest, ARewardedVideoRestartsTheInterstitialCooldown) {
    ServicesFixture f;
    AppLovin& ads = f.Start();
    // At 70 s the first cooldown is over, so the refusal further down can only come from the
    // rewarded video.
    f.Seconds(70);
    ads.ShowRewardedVideo("get_units", 2);
    EXPECT_FALSE(ads.rewardedVideoFinished);
    f.Seconds(4);
    EXPECT_TRUE(ads.rewardedVideoFinished);
    EXPECT_TRUE(ads.rewardedVideoRewardEarned);
    f.Seconds(1);
    ads.ShowInterstitialIfReady(2);
    EXPECT_TRUE(ads.interstitialFinished);
    EXPECT_EQ(f.sdk->Shown(), nullptr);
    // The video closed about 3 s after its request and about 2 s have passed since, so 60 s more
    // take the wait past the cooldown.
    f.Seconds(60);
    ads.ShowInterstitialIfReady(2);
    EXPECT_FALSE(ads.interstitialFinished);
}

TEST(AppLovinTest, FailedLoadsRetryAfterTwoToTheFailuresUpToSixtyFourSecondsAndASuccessResets) {
    Engine::AdsSettings settings = QuickAds();
    // With no latency the time between two loads is the retry delay alone.
    settings.interstitial.latencyMin = settings.interstitial.latencyMax = 0;
    // Each load takes the next outcome: loads 1 to 7 fail, load 8 fills, load 9 fails and load 10
    // fills.
    settings.interstitial.outcomes.assign(7, AdOutcome::NoFill);
    settings.interstitial.outcomes.push_back(AdOutcome::Fill);
    settings.interstitial.outcomes.push_back(AdOutcome::NetworkError);
    settings.interstitial.outcomes.push_back(AdOutcome::Fill);
    ServicesFixture f(settings);
    AppLovin& ads = f.Start();
    // The delays add up to 190 s, and the last second leaves room for the load that succeeds.
    f.Seconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    EXPECT_EQ(ads.interstitialLoadingRetries, 0);
    EXPECT_TRUE(f.sdk->IsInterstitialReady("inter-android"));
    std::vector<double> loads = f.TimesOf("AppLovin.LoadInterstitial(");
    ASSERT_EQ(loads.size(), 8u);
    // The delay is two to the number of failures in a row: 2 after the first, 64 after the sixth.
    // The seventh would give 128 and is held at 64.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Retries fall on whole frames, so the tolerance allows for about two frames of 0.05 s.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.11) << "retry " << i + 1;
    EXPECT_EQ(
        f.log.Count(LogLevel::Info,
                    "AppLovin.OnInterstitialLoadFailedEvent(adUnitId=inter-android, errorInfo={code=204"),
        7);

    ads.ShowInterstitialIfReady(1); // shown and closed: the next load fails once and retries after 2 s
    f.Seconds(10);
    loads = f.TimesOf("AppLovin.LoadInterstitial(");
    ASSERT_EQ(loads.size(), 10u);
    // These are loads 9 and 10. The delay is back at 2 s instead of 64 because the fill of load 8
    // cleared the count.
    EXPECT_NEAR(loads[9] - loads[8], 2, 0.11);
    EXPECT_EQ(ads.interstitialLoadingRetries, 0);
}

TEST(AppLovinTest, RewardedLoadsBackOffTheSameWay) {
    Engine::AdsSettings settings = QuickAds();
    settings.rewarded.latencyMin = settings.rewarded.latencyMax = 0;
    // Only the first three loads time out; a load after the end of the list fills.
    settings.rewarded.outcomes.assign(3, AdOutcome::Timeout);
    settings.rewarded.timeoutSeconds = 1;
    ServicesFixture f(settings);
    AppLovin& ads = f.Start();
    // Each load takes 1 s to time out, so the failures come at about 1, 4 and 9 s and the fourth
    // load is due at about 17 s. This stops at 16.7 s, with three failures counted and that load
    // not yet made; one second later it has filled.
    f.Seconds(1.2 + 2 + 1 + 4 + 1 + 8 - 0.5);
    EXPECT_EQ(ads.rewardedVideoLoadingRetries, 3);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    f.Seconds(1);
    EXPECT_EQ(ads.rewardedVideoLoadingRetries, 0);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

/// Polls the wrapper as the game's systems do: the frame `rewardedVideoFinished` is first seen true
/// decides the reward.
bool RewardAsTheGameSeesIt(ServicesFixture& f, AppLovin& ads) {
    // 400 frames are 20 s, far longer than the 3 s video, so a flow that never ends fails the test
    // instead of hanging it.
    for (int frame = 0; frame < 400; ++frame) {
        f.Frames(1);
        if (ads.rewardedVideoFinished)
            return ads.rewardedVideoRewardEarned;
    }
    ADD_FAILURE() << "the video never finished";
    return false;
}

TEST(AppLovinTest, OnlyARewardReportedNoLaterThanTheHiddenNotificationCounts) {
    struct Case {
        Engine::RewardTiming timing;
        bool earned;
    };
    // With AfterHidden the flow has already finished when the reward arrives, so the game has read
    // `false` by then and the late reward changes nothing for it.
    for (Case c :
         {Case{Engine::RewardTiming::BeforeHidden, true}, Case{Engine::RewardTiming::AfterHidden, false},
          Case{Engine::RewardTiming::Never, false}}) {
        SCOPED_TRACE(Engine::RewardTimingName(c.timing));
        Engine::AdsSettings settings = QuickAds();
        settings.rewarded.reward = c.timing;
        ServicesFixture f(settings);
        AppLovin& ads = f.Start();
        f.Seconds(1);
        ads.ShowRewardedVideo("get_damage", 3);
        EXPECT_EQ(RewardAsTheGameSeesIt(f, ads), c.earned);
        EXPECT_EQ(f.log.Count(LogLevel::Info, "OnRewardedAdHiddenEvent"), 1);
    }
}

TEST(AppLovinTest, AVideoThatFailsToDisplayEndsItsFlowAndReloads) {
    Engine::AdsSettings settings = QuickAds();
    // These ads load normally and fail only when shown. The list has one entry, so the load that
    // follows the failure fills.
    settings.rewarded.outcomes = {AdOutcome::DisplayFailed};
    settings.interstitial.outcomes = {AdOutcome::DisplayFailed};
    ServicesFixture f(settings, 0);
    AppLovin& ads = f.Start();
    f.Seconds(1);
    ads.ShowRewardedVideo("spec_unit_btn", 0);
    ads.ShowInterstitialIfReady(1);
    // The failure is reported during the next frame, not inside the show call, so both flows are
    // still open here.
    EXPECT_FALSE(ads.rewardedVideoFinished);
    EXPECT_FALSE(ads.interstitialFinished);
    f.Frames(1);
    EXPECT_TRUE(ads.rewardedVideoFinished);
    EXPECT_FALSE(ads.rewardedVideoRewardEarned);
    EXPECT_TRUE(ads.interstitialFinished);
    EXPECT_EQ(
        f.log.Count(LogLevel::Info,
                    "AppLovin.OnInterstitialDisplayedEvent(adUnitId=inter-android, errorInfo={code=-4205"),
        1);
    // Long enough for the 0.5 s reload that each failure starts.
    f.Seconds(1);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_TRUE(f.sdk->IsInterstitialReady("inter-android"));
}

TEST(AppLovinTest, SkipAdEndsEveryRequestAtOnceWithoutEvents) {
    ServicesFixture f(QuickAds(), 0);
    AppLovin& ads = f.Start();
    f.Seconds(1);
    // Set after both ads have had time to load, so the flag is the only reason that nothing is
    // shown.
    ads.skipAd = true;
    ads.ShowRewardedVideo("get_hp", 1);
    ads.ShowInterstitialIfReady(1);
    EXPECT_TRUE(ads.rewardedVideoFinished);
    // Finished does not mean rewarded: a skipped video leaves the reward flag false.
    EXPECT_FALSE(ads.rewardedVideoRewardEarned);
    EXPECT_TRUE(ads.interstitialFinished);
    EXPECT_TRUE(f.Events().empty());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "ShowRewardedVideo"), 1);
}

TEST(AppLovinTest, TheBannerShowsOnlyOnceTheSdkIsInitialised) {
    Engine::AdsSettings settings = QuickAds();
    // Start runs only one frame, so the first request below comes well before the SDK is ready. It
    // leaves the banner inactive, and the test asks again after the 2 s have passed.
    settings.initDelaySeconds = 2;
    ServicesFixture f(settings);
    AppLovin& ads = f.Start();
    ads.ShowBanner();
    EXPECT_FALSE(ads.isBannerActive());
    f.Seconds(3);
    ads.ShowBanner();
    EXPECT_TRUE(ads.isBannerActive());
    // The wrapper's flag and the SDK's banner are separate states, so both are checked on showing
    // and on hiding.
    ASSERT_NE(f.sdk->BannerOnScreen(), nullptr);
    EXPECT_EQ(f.sdk->BannerOnScreen()->adUnitId, "banner-android");
    ads.HideBanner();
    EXPECT_FALSE(ads.isBannerActive());
    EXPECT_EQ(f.sdk->BannerOnScreen(), nullptr);
}

TEST(AppLovinTest, EventsCarryTheirParametersInOrderWithTheLatestPlacementAndLevel) {
    ServicesFixture f(QuickAds(), 0);
    AppLovin& ads = f.Start();
    f.Seconds(1);
    ads.ShowRewardedVideo("get_units", 7);
    ads.ShowInterstitialIfReady(9); // another ad is on screen: it fails to display
    f.Frames(1);
    std::vector<nlohmann::ordered_json> events = f.Events();
    ASSERT_EQ(events.size(), 5u);
    // An ordered JSON object keeps its members in the order they were added, so comparing the text
    // checks the order as well as the values. The availability event carries no level number.
    EXPECT_EQ(events[0]["params"].dump(),
              R"({"ad_type":"rewarded","placement":"get_units","result":"success","connection":true})");
    EXPECT_EQ(events[1]["name"], "video_ads_started");
    EXPECT_EQ(events[4]["name"], "video_ads_watch");
    // The video was requested at level 7 but its watched event says 9. The level is read when the
    // event is sent, and the interstitial's request has replaced it since; the placement is still
    // the video's own.
    EXPECT_EQ(events[4]["params"].dump(),
              R"({"ad_type":"rewarded","placement":"get_units","result":"watched",)"
              R"("connection":true,"level_number":9})");
    EXPECT_EQ(events[4]["run"], "test-run");
    EXPECT_EQ(f.log.Count(LogLevel::Info,
                          "TrackVideoAdsWatch, parameters: [ad_type, rewarded]\n[placement, "
                          "get_units]\n[result, watched]\n[connection, true]\n[level_number, 9]"),
              1);

    f.sdk->SetNetworkReachable(false);
    EXPECT_FALSE(ads.GetConnectionIsAvailable());
    // Lets the 3 s video close, so that the next request starts a flow of its own.
    f.Seconds(4);
    ads.ShowRewardedVideo("get_hp", 1);
    EXPECT_EQ(f.Events().back()["params"]["connection"], false);
}

} // namespace
} // namespace Client::Test
