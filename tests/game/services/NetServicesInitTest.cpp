/*
 * Follows the start of the outside services, which is set off when the ads SDK reports that it is
 * ready. The social SDK comes first, and a failure there skips the reporter, the game analytics
 * and the attribution. Attribution starts last, after a wait of 1.5 s counted in real time. A
 * tracking status can be given before any of this, and each service receives it when it is able to
 * take it.
 */
#include "game/services/NetServicesInit.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace Client::Test {
namespace {

using Engine::LogLevel;

// Works because the template puts both behaviours on the same object; the result is not checked,
// so the template must keep them together.
NetServicesInit& ServicesOf(AppLovin& ads) {
    return *ads.Object().GetBehaviour<NetServicesInit>();
}

TEST(NetServicesInitTest, WhenTheAdsSdkIsReadyTheOutsideServicesStartAndAttributionFollowsInRealTime) {
    ServicesFixture f;
    f.Start();
    f.Frames(1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "NetServicesInit.OnInitializedEvent"), 1);
    EXPECT_TRUE(f.services->reporter.Activated());
    EXPECT_TRUE(f.services->gameAnalytics.IsInitialized());
    EXPECT_FALSE(f.services->attribution.IsStarted());
    // The game is paused: no game time passes, real time does.
    f.Frames(29, 0.f, 0.05f);
    // 29 frames of 0.05 s make 1.45 s of real time, one frame short of the wait of 1.5 s.
    EXPECT_FALSE(f.services->attribution.IsStarted());
    f.Frames(1, 0.f, 0.05f);
    EXPECT_TRUE(f.services->attribution.IsStarted());
    EXPECT_FALSE(f.services->attribution.IsStopped());
    // Two more seconds of real time give a stop that follows the start a chance to show.
    f.Frames(40, 0.f, 0.05f);
    EXPECT_FALSE(f.services->attribution.IsStopped()); // no tracking status at start-up
    // The SDKs' objects survive scene loads.
    EXPECT_NE(f.runtime.Scenes().Persistent().FindRoot("Attribution"), nullptr);
    EXPECT_NE(f.runtime.Scenes().Persistent().FindRoot("EventReporter"), nullptr);
    EXPECT_NE(f.runtime.Scenes().Persistent().FindRoot("GameAnalytics"), nullptr);
    EXPECT_EQ(f.log.Count(LogLevel::Error, ""), 0);
}

TEST(NetServicesInitTest, WithoutTheAdsSdkNothingStartsAndNothingIsLogged) {
    Engine::AdsSettings never = QuickAds();
    never.initDelaySeconds.reset();
    ServicesFixture f(never);
    f.Start();
    // Far longer than the attribution's wait, so a service that was merely late would have started
    // by now.
    f.Seconds(10);
    EXPECT_FALSE(f.services->social.IsInitialized());
    EXPECT_FALSE(f.services->reporter.Activated());
    EXPECT_FALSE(f.services->attribution.IsStarted());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "NetServicesInit"), 0);
    EXPECT_EQ(f.log.Count(LogLevel::Error, ""), 0);
}

TEST(NetServicesInitTest, ASocialSdkFailureSkipsTheRestButTheSequenceStillEnds) {
    Engine::AdsSettings settings = QuickAds();
    settings.services.socialInitFails = true;
    ServicesFixture f(settings);
    f.Start();
    f.Seconds(5);
    EXPECT_EQ(
        f.log.Count(LogLevel::Error,
                    "NetServicesInit.OnSdkInitializedEventExceptionSocial: expected an SDK that initialises "
                    "(found a failure to initialise)"),
        1);
    // The closing line is still logged after the error, which shows that the sequence ran to its
    // end.
    EXPECT_EQ(f.log.Count(LogLevel::Info, "NetServicesInit.OnInitializedEvent"), 1);
    EXPECT_FALSE(f.services->reporter.Activated());
    EXPECT_FALSE(f.services->gameAnalytics.IsInitialized());
    EXPECT_FALSE(f.services->attribution.IsStarted());
    EXPECT_TRUE(f.appLovin->IsRewardedVideoAvailable()); // advertising goes on
}

TEST(NetServicesInitTest, TrackingStatusWaitsForTheSocialSdkFrameByFrame) {
    Engine::AdsSettings settings = QuickAds();
    settings.initDelaySeconds = 3;
    settings.services.socialInitSeconds = 1;
    ServicesFixture f(settings);
    NetServicesInit& services = ServicesOf(f.Start());
    // Given before either SDK is ready, so the status has to be kept until the social SDK can take
    // it.
    services.SetAppTrackingStatus(false);
    f.Seconds(1.05);
    EXPECT_EQ(f.services->reporter.LocationTracking(), false);
    EXPECT_FALSE(f.services->gameAnalytics.EventSubmissionEnabled());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "GameAnalytics: event submission off"), 1);
    EXPECT_FALSE(f.services->social.AdvertiserTrackingEnabled().has_value());
    f.Seconds(2); // the ads SDK is ready at 3 s, the social SDK one second later
    EXPECT_FALSE(f.services->social.IsInitialized());
    // Checks on each frame of the wait that the status is not passed on early. No frame runs
    // between the end of the loop and the last check, so the status must arrive in the very frame
    // in which the SDK becomes ready.
    while (!f.services->social.IsInitialized()) {
        EXPECT_FALSE(f.services->social.AdvertiserTrackingEnabled().has_value());
        f.Frames(1);
    }
    EXPECT_EQ(f.services->social.AdvertiserTrackingEnabled(), std::optional<bool>(false));
}

TEST(NetServicesInitTest, AnAttributionStartWithAStatusPassesItToTheStopSwitch) {
    ServicesFixture f;
    NetServicesInit& services = ServicesOf(f.Start());
    f.Seconds(3); // the start-up's own attribution start is over
    services.AppsFlyerInit(true);
    // 2.4 s is still too early and 2.6 s is enough, which puts the stop at about 2.5 s after the
    // call. The status goes through as it is: true stops the attribution.
    f.Seconds(2.4);
    EXPECT_FALSE(f.services->attribution.IsStopped());
    f.Seconds(0.2);
    EXPECT_TRUE(f.services->attribution.IsStopped());
}

} // namespace
} // namespace Client::Test
