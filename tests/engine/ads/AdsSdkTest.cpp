/*
 * Steps the simulated ads SDK by hand and compares the notifications it sends with an exact
 * journal. The fixture subscribes to the events and writes each as a line with the time in tenths
 * of a second. Requests such as a load or a show only start something; results come out of later
 * calls to `Update`, so the tests move the clock to see them. Settings with fixed latencies make
 * the times predictable, and forced outcomes choose which loads fail.
 */
#include "engine/ads/AdsSdk.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Engine {
namespace {

const std::string unit = "inter-1";
const std::string video = "video-1";

/// An SDK stepped by hand, recording every notification as "event unit".
struct SdkFixture {
    // The handlers subscribed here capture `this`, so a fixture must stay where it was built and
    // not be copied or moved.
    explicit SdkFixture(AdsSettings settings = Quick()) : sdk(std::move(settings)) {
        subscriptions.push_back(sdk.sdkInitialized.Subscribe([this](const SdkConfiguration& c) {
            journal.push_back(c.consentDialogState == ConsentDialogState::Applies ? "init applies" : "init");
        }));
        Record("interstitial", sdk.interstitial);
        Record("rewarded", sdk.rewarded);
    }

    // Settings without chance in their timing: a load started at t is answered at t + 0.5 s, an ad
    // runs for 3 s and a timeout takes 4 s.
    static AdsSettings Quick() {
        AdsSettings s;
        s.initDelaySeconds = 0;
        for (AdFormatSettings* f : {&s.interstitial, &s.rewarded, &s.banner}) {
            f->latencyMin = f->latencyMax = 0.5f;
            f->durationSeconds = 3;
            f->timeoutSeconds = 4;
        }
        return s;
    }

    void Record(const std::string& name, FullScreenAdEvents& e) {
        // Makes a handler for one event. Names are captured by value because the handlers outlive
        // this call, and the trailing pack accepts whatever else an event passes after the unit.
        auto note = [this, name](const std::string& what) {
            return [this, name, what](const std::string& id, const auto&...) {
                journal.push_back(name + " " + what + " " + id + At(sdk.Now()));
            };
        };
        subscriptions.push_back(e.loaded.Subscribe(note("loaded")));
        // Written out separately because the journal also needs the error code.
        subscriptions.push_back(
            e.loadFailed.Subscribe([this, name](const std::string& id, const AdErrorInfo& err) {
                journal.push_back(name + " failed " + id + " " + std::to_string(err.code) + At(sdk.Now()));
            }));
        subscriptions.push_back(e.displayed.Subscribe(note("displayed")));
        subscriptions.push_back(e.displayFailed.Subscribe(note("displayFailed")));
        subscriptions.push_back(e.clicked.Subscribe(note("clicked")));
        subscriptions.push_back(e.hidden.Subscribe(note("hidden")));
        subscriptions.push_back(e.receivedReward.Subscribe(note("reward")));
    }

    /// Updates at every tenth of a second up to `until`.
    void RunTo(double until) {
        // Counts in whole tenths and carries on where the last call stopped, so no rounding error
        // builds up and no time is visited twice. The end is included, and rounding it keeps a sum
        // such as `now + 4` from falling one step short.
        for (; tenths <= std::lround(until * 10); ++tenths) {
            now = tenths / 10.0;
            sdk.Update(now);
        }
    }
    // 0.5 s becomes " @5" and 12 s becomes " @120".
    static std::string At(double time) { return " @" + std::to_string(std::lround(time * 10)); }
    void Initialize() {
        sdk.SetSdkKey("key");
        sdk.InitializeSdk();
        // With a start delay of 0 a single update is enough. The journal is then emptied, so
        // expected lists begin after the "init" line.
        sdk.Update(now);
        journal.clear();
    }

    // Comes before `sdk`, so it already listens while the SDK is constructed and still does while
    // it is destroyed.
    LogCapture log;
    AdsSdk sdk;
    double now = 0;
    long tenths = 0;
    std::vector<std::string> journal;
    // Declared last and so destroyed first, while the `sdk` and `journal` that the handlers use
    // still exist.
    std::vector<AdsSubscription> subscriptions;
};

TEST(AdsSdkTest, InitialisesAfterItsDelayOrNever) {
    AdsSettings late = SdkFixture::Quick();
    late.initDelaySeconds = 1;
    late.consentDialogApplies = true;
    SdkFixture f(late);
    f.sdk.SetSdkKey("key");
    f.sdk.InitializeSdk();
    // One step short of the 1 s delay.
    f.RunTo(0.9);
    EXPECT_FALSE(f.sdk.IsInitialized());
    EXPECT_TRUE(f.journal.empty());
    f.RunTo(1.0);
    EXPECT_TRUE(f.sdk.IsInitialized());
    EXPECT_EQ(f.journal, std::vector<std::string>{"init applies"});

    AdsSettings never = SdkFixture::Quick();
    // An empty delay means never, so even 100 s of updates bring no initialisation.
    never.initDelaySeconds.reset();
    SdkFixture n(never);
    n.sdk.SetSdkKey("key");
    n.sdk.InitializeSdk();
    n.RunTo(100);
    EXPECT_FALSE(n.sdk.IsInitialized());
    EXPECT_TRUE(n.journal.empty());

    SdkFixture keyless;
    // Without a key the request is refused with one logged error, and later updates do not try
    // again.
    keyless.sdk.InitializeSdk();
    keyless.RunTo(1);
    EXPECT_FALSE(keyless.sdk.IsInitialized());
    EXPECT_EQ(keyless.log.Count(LogLevel::Error, "no SDK key"), 1);
}

TEST(AdsSdkTest, NotificationsWaitForTheNextUpdateAndThoseRaisedByHandlersForTheOneAfter) {
    SdkFixture f;
    f.Initialize();
    // Shows the ad from inside the "loaded" notification, so a new notification is raised while
    // others are being delivered.
    auto showOnLoad = f.sdk.interstitial.loaded.Subscribe(
        [&](const std::string& id, const AdInfo&) { f.sdk.ShowInterstitial(id); });
    f.sdk.LoadInterstitial(unit);
    EXPECT_EQ(f.sdk.StateOf(AdFormat::Interstitial, unit), AdUnitState::Loading);
    // Updates are called directly, since `RunTo` moves by tenths and could not stop just before
    // the 0.5 s latency.
    f.sdk.Update(0.49);
    EXPECT_TRUE(f.journal.empty());
    f.sdk.Update(0.5);
    EXPECT_EQ(f.journal, std::vector<std::string>{"interstitial loaded inter-1 @5"});
    // The state changes as soon as the handler asks for the show; only the notification waits.
    EXPECT_EQ(f.sdk.StateOf(AdFormat::Interstitial, unit), AdUnitState::Showing);
    EXPECT_EQ(f.sdk.PendingNotifications(), 1u); // "displayed", raised while delivering
    // The time is the same as before, so it is the extra update and not elapsed time that delivers
    // "displayed".
    f.sdk.Update(0.5);
    EXPECT_EQ(f.journal.back(), "interstitial displayed inter-1 @5");
}

TEST(AdsSdkTest, ForcedOutcomesDecideLoadsInOrderThenTheFillRate) {
    AdsSettings s = SdkFixture::Quick();
    // One entry is used up per load, in this order. With the fill rate at 0, the load that
    // succeeds can only owe it to the list.
    s.interstitial.outcomes = {AdOutcome::NoFill, AdOutcome::NetworkError, AdOutcome::Timeout,
                               AdOutcome::Fill};
    s.interstitial.fillRate = 0;
    SdkFixture f(s);
    f.Initialize();
    auto load = [&] {
        f.sdk.LoadInterstitial(unit);
        // 4 s is the longest a load can take here. The timeout starts at 8 s and is reported at
        // exactly 12 s, which `RunTo` still includes.
        f.RunTo(f.now + 4);
    };
    // Five loads give four lines: the fourth leaves an ad ready, and the fifth adds nothing while
    // that ad is unshown.
    for (int i = 0; i < 5; ++i)
        load();
    EXPECT_EQ(f.journal, (std::vector<std::string>{
                             "interstitial failed inter-1 204 @5",
                             "interstitial failed inter-1 -1009 @45",
                             "interstitial failed inter-1 -1001 @120", // a timeout takes timeoutSeconds
                             "interstitial loaded inter-1 @125",
                         }));
    f.journal.clear();
    // The ready ad has to be used up before another load can start. Showing it adds "displayed"
    // and "hidden", which makes the failed load the third line.
    f.sdk.ShowInterstitial(unit);
    f.RunTo(f.now + 4);
    load(); // after the list, the fill rate (0 here) decides
    ASSERT_EQ(f.journal.size(), 3u);
    // Only the start of the line is compared, so the time stamp is left open.
    EXPECT_EQ(f.journal[2].rfind("interstitial failed inter-1 204", 0), 0u) << f.journal[2];
}

TEST(AdsSdkTest, AnOutcomeForcedByATesterDecidesTheNextLoadOfItsFormatOnlyAndOnce) {
    AdsSettings s = SdkFixture::Quick();
    s.rewarded.outcomes = {AdOutcome::Fill, AdOutcome::NoFill};
    SdkFixture f(s);
    f.Initialize();
    // Goes ahead of the settings' list without using it up: the first rewarded load fails, and the
    // second gets the list's first entry, Fill.
    f.sdk.ForceNextOutcome(AdFormat::Rewarded, AdOutcome::NetworkError);
    EXPECT_EQ(f.sdk.ForcedOutcome(AdFormat::Rewarded), AdOutcome::NetworkError);
    EXPECT_EQ(f.sdk.ForcedOutcome(AdFormat::Interstitial), std::nullopt);
    f.sdk.LoadInterstitial(unit); // another format: untouched
    f.sdk.LoadRewardedAd(video);
    EXPECT_EQ(f.sdk.ForcedOutcome(AdFormat::Rewarded), std::nullopt); // taken when the load starts
    // The second load starts at 1 s and is answered at 1.5 s, hence @15.
    f.RunTo(1);
    f.sdk.LoadRewardedAd(video); // then the settings' list from its start
    f.RunTo(2);
    EXPECT_EQ(f.journal, (std::vector<std::string>{
                             "interstitial loaded inter-1 @5",
                             "rewarded failed video-1 -1009 @5",
                             "rewarded loaded video-1 @15",
                         }));
}

TEST(AdsSdkTest, TheSameSeedGivesTheSameFillsAndLatencies) {
    // Plays the same session on a new SDK. The journal holds time stamps, so comparing two runs
    // compares latencies as well as fills.
    auto run = [](std::uint32_t seed) {
        AdsSettings s = SdkFixture::Quick();
        s.seed = seed;
        s.interstitial.fillRate = 0.5f;
        s.interstitial.latencyMin = 0.1f;
        s.interstitial.latencyMax = 2;
        SdkFixture f(s);
        f.Initialize();
        for (int i = 0; i < 12; ++i) {
            f.sdk.LoadInterstitial(unit);
            // Longer than the greatest latency of 2 s, so each load is settled before the next
            // round; the 3.1 s below likewise outlasts an ad of 3 s.
            f.RunTo(f.now + 2.1);
            // A filled ad is shown so that the unit is free to load again in the next round.
            if (f.sdk.IsInterstitialReady(unit)) {
                f.sdk.ShowInterstitial(unit);
                f.RunTo(f.now + 3.1);
            }
        }
        return f.journal;
    };
    std::vector<std::string> first = run(5);
    EXPECT_EQ(first, run(5));
    EXPECT_NE(first, run(6));
    // Guards the comparison: at least one fill and at least one failure show that the draws really
    // varied.
    int fills = 0;
    for (const std::string& line : first)
        fills += line.find("loaded") != std::string::npos;
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 12);
}

TEST(AdsSdkTest, AnAdLeftUnshownExpiresAndTheSdkLoadsAFreshOne) {
    AdsSettings s = SdkFixture::Quick();
    // The ad arrives at 0.5 s and so expires at 10.5 s: still ready at 10.4 s, loading again at
    // 10.6 s. The fresh one follows 0.5 s after the expiry, at 11 s.
    s.interstitial.expireSeconds = 10;
    SdkFixture f(s);
    f.Initialize();
    f.sdk.LoadInterstitial(unit);
    f.RunTo(10.4);
    EXPECT_TRUE(f.sdk.IsInterstitialReady(unit));
    f.RunTo(10.6);
    EXPECT_EQ(f.sdk.StateOf(AdFormat::Interstitial, unit), AdUnitState::Loading);
    f.RunTo(11.1);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"interstitial loaded inter-1 @5",
                                                   "interstitial loaded inter-1 @110"}));
    EXPECT_EQ(f.log.Count(LogLevel::Info, "expired unshown"), 1);
}

TEST(AdsSdkTest, RewardComesBeforeTheHiddenNotificationAfterItOrNever) {
    // One timing and the journal it should give. The show is asked for at 0.9 s and reported by
    // the next update, at 1.0 s, hence @10; the late reward comes 0.5 s after the ad is hidden.
    struct Case {
        RewardTiming timing;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {RewardTiming::BeforeHidden,
         {"rewarded displayed video-1 @10", "rewarded reward video-1 @39", "rewarded hidden video-1 @39"}},
        {RewardTiming::AfterHidden,
         {"rewarded displayed video-1 @10", "rewarded hidden video-1 @39", "rewarded reward video-1 @44"}},
        {RewardTiming::Never, {"rewarded displayed video-1 @10", "rewarded hidden video-1 @39"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RewardTimingName(c.timing));
        AdsSettings s = SdkFixture::Quick();
        s.rewarded.reward = c.timing;
        SdkFixture f(s);
        f.Initialize();
        f.sdk.LoadRewardedAd(video);
        f.RunTo(0.9);
        // Drops the "loaded" line, so the journal starts with the show.
        f.journal.clear();
        f.sdk.ShowRewardedAd(video, "get_hp"); // at 0.9 s: the countdown of 3 s ends at 3.9 s
        EXPECT_EQ(f.sdk.StateOf(AdFormat::Rewarded, video), AdUnitState::Showing);
        f.RunTo(5);
        EXPECT_EQ(f.journal, c.expected);
        EXPECT_EQ(f.sdk.StateOf(AdFormat::Rewarded, video), AdUnitState::Idle);
    }
}

TEST(AdsSdkTest, InTheWindowTheAdWaitsForItsCloseButton) {
    SdkFixture f;
    // Without automatic closing the ad stays up past its countdown until it is closed by hand.
    f.sdk.SetAutoClose(false);
    f.Initialize();
    f.sdk.LoadRewardedAd(video);
    f.RunTo(0.9);
    f.sdk.ShowRewardedAd(video, "get_units");
    f.RunTo(2);
    ASSERT_NE(f.sdk.Shown(), nullptr);
    // Shown at 0.9 s for 3 s, it ends at 3.9 s, which leaves 1.9 s at the 2 s mark.
    EXPECT_NEAR(f.sdk.Shown()->SecondsLeft(f.sdk.Now()), 1.9f, 0.01f);
    EXPECT_EQ(f.sdk.Shown()->ad.placement, "get_units");
    EXPECT_EQ(f.sdk.Shown()->RewardLine(), "Watch to the end for coins x1");
    // Closing is refused while the countdown runs, so the reward cannot be skipped past.
    EXPECT_FALSE(f.sdk.CloseShownAd());
    f.sdk.ClickShownAd();
    // Long after the countdown the ad is still up, which also shows that the click did not close
    // it.
    f.RunTo(60);
    ASSERT_NE(f.sdk.Shown(), nullptr);
    EXPECT_EQ(f.sdk.Shown()->RewardLine(), "Reward earned: coins x1");
    EXPECT_TRUE(f.sdk.CloseShownAd());
    EXPECT_EQ(f.sdk.Shown(), nullptr);
    // The ad is gone at once, but its "hidden" notification needs one more update, even at an
    // unchanged time.
    f.sdk.Update(f.now);
    EXPECT_EQ(f.journal.back().rfind("rewarded hidden", 0), 0u);
    EXPECT_NE(std::find_if(f.journal.begin(), f.journal.end(),
                           [](const std::string& l) { return l.rfind("rewarded clicked", 0) == 0; }),
              f.journal.end());
}

TEST(AdsSdkTest, ShowsThatCannotHappenReportDisplayFailed) {
    AdsSettings s = SdkFixture::Quick();
    // This outcome lets the load succeed and fails only when the ad is shown, which is why the
    // unit still reports ready below.
    s.interstitial.outcomes = {AdOutcome::DisplayFailed};
    SdkFixture f(s);
    f.sdk.ShowInterstitial(unit); // not initialised
    // Empties the journal, so the line at @0 belongs to the next show, the one with nothing
    // loaded.
    f.Initialize();
    f.sdk.ShowInterstitial(unit); // nothing loaded
    f.sdk.LoadInterstitial(unit);
    f.RunTo(0.6);
    EXPECT_TRUE(f.sdk.IsInterstitialReady(unit));
    // Asked for at 0.6 s and reported by the update at 0.7 s, hence @7.
    f.sdk.ShowInterstitial(unit); // this ad fails to display
    f.RunTo(0.7);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"interstitial displayFailed inter-1 @0",
                                                   "interstitial loaded inter-1 @5",
                                                   "interstitial displayFailed inter-1 @7"}));
    EXPECT_EQ(f.sdk.StateOf(AdFormat::Interstitial, unit), AdUnitState::Idle);
}

TEST(AdsSdkTest, WhileTheNetworkIsUnreachableEveryLoadFails) {
    SdkFixture f;
    f.Initialize();
    // Loads now fail with -1009, the same code as a forced network error, and only after the usual
    // latency.
    f.sdk.SetNetworkReachable(false);
    f.sdk.LoadRewardedAd(video);
    f.RunTo(1);
    f.sdk.SetNetworkReachable(true);
    f.sdk.LoadRewardedAd(video);
    f.RunTo(2);
    EXPECT_EQ(f.journal,
              (std::vector<std::string>{"rewarded failed video-1 -1009 @5", "rewarded loaded video-1 @15"}));
}

TEST(AdsSdkTest, ABannerCreatedBeforeInitialisationLoadsThenAndRetriesAfterAFailure) {
    AdsSettings s = SdkFixture::Quick();
    // The SDK starts at 1 s, so the first banner load runs from 1 s to 1.5 s and finds nothing.
    // The retry begins 2 s later, at 3.5 s, and fills at 4 s.
    s.initDelaySeconds = 1;
    s.banner.outcomes = {AdOutcome::NoFill};
    s.banner.bannerRetrySeconds = 2;
    SdkFixture f(s);
    f.sdk.SetSdkKey("key");
    // Everything asked of the banner before initialisation has to be remembered; the parameter is
    // checked once the banner is on screen.
    f.sdk.CreateBanner("banner-1", BannerPosition::BottomCenter);
    f.sdk.SetBannerExtraParameter("banner-1", "adaptive_banner", "false");
    f.sdk.SetBannerBackgroundColor("banner-1", {0, 0, 0, 1});
    f.sdk.ShowBanner("banner-1");
    f.sdk.InitializeSdk();
    f.RunTo(1.4);
    EXPECT_EQ(f.sdk.StateOf(AdFormat::Banner, "banner-1"), AdUnitState::Loading);
    f.RunTo(3.6);
    EXPECT_EQ(f.sdk.BannerOnScreen(), nullptr); // the first load found no fill; the retry is under way
    f.RunTo(4.1);
    ASSERT_NE(f.sdk.BannerOnScreen(), nullptr);
    EXPECT_EQ(f.sdk.BannerOnScreen()->extraParameters,
              (std::vector<std::pair<std::string, std::string>>{{"adaptive_banner", "false"}}));
    // Hiding takes effect at once, without an update in between.
    f.sdk.HideBanner("banner-1");
    EXPECT_EQ(f.sdk.BannerOnScreen(), nullptr);
}

} // namespace
} // namespace Engine
