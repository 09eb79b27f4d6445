/*
 * Checks what a player would see of the simulated ads by running an SDK, the interface and the
 * overlay together in one Runtime. The tests ask the SDK for ads, let frames pass and read the
 * named interface elements. The order of installing matters: the interface comes before the
 * overlay, which otherwise refuses to start.
 */
#include "engine/ads/AdsOverlay.h"

#include "engine/Runtime.h"
#include "engine/ads/AdsSdk.h"
#include "engine/json/ContentFaults.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Engine {
namespace {

struct OverlayFixture {
    OverlayFixture() {
        EXPECT_TRUE(Testing::Loaded(runtime.GetPaths().Init(folder, SLINGSHOT_CONTENT_DIR)));
        EXPECT_TRUE(Testing::Loaded(UiWorld::Install(runtime).LoadContent(SLINGSHOT_CONTENT_DIR)));
        AdsSettings settings;
        // No start delay, and equal latency bounds, so nothing depends on a random draw. A load
        // takes 0.1 s, which is two of the frames below.
        settings.initDelaySeconds = 0;
        settings.rewarded.latencyMin = settings.rewarded.latencyMax = 0.1f;
        settings.rewarded.durationSeconds = 2;
        settings.banner.latencyMin = settings.banner.latencyMax = 0.1f;
        sdk = &AdsSdk::Install(runtime, settings, false);
        EXPECT_TRUE(Testing::Loaded(AdsOverlay::Install(runtime)));
        sdk->SetSdkKey("key");
        sdk->InitializeSdk();
        // Gives the SDK its updates to finish initialising before a test asks for ads.
        Frames(2);
    }
    ~OverlayFixture() {
        // The runtime is shut down while its folder still exists; the error code keeps a failed
        // removal from throwing out of the destructor.
        runtime.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(0.05f, 0.05f, false);
    }
    UiElement* Visible(const char* name) { return runtime.Shared().Find<UiWorld>()->FindVisible(name); }
    std::string Text(const char* name) {
        // A marker stands in for an element that is not on screen, so a failed comparison prints
        // it instead of following a null pointer.
        UiElement* element = Visible(name);
        return element ? element->Object().GetBehaviour<UiLabel>()->text : "(hidden)";
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("slingshot-ads-overlay-" + std::to_string(::getpid()));
    Runtime runtime;
    AdsSdk* sdk = nullptr;
};

TEST(AdsOverlayTest, AnSdkWithoutTheInterfaceToShowItsAdsIsRefusedAtStart) {
    Runtime runtime;
    // No UiWorld is installed here, so the overlay has nothing to draw on.
    AdsSdk::Install(runtime, AdsSettings{}, false);
    const Status installed = AdsOverlay::Install(runtime);
    ASSERT_FALSE(installed.Ok());
    EXPECT_EQ(installed.Err().expected, "the interface module installed before it");
    runtime.Shutdown();
}

TEST(AdsOverlayTest, TheFullScreenAdCountsDownThenOffersItsCloseButtonAndTheBannerWaitsBehind) {
    OverlayFixture f;
    f.sdk->CreateBanner("banner", BannerPosition::BottomCenter);
    f.sdk->ShowBanner("banner");
    f.sdk->LoadRewardedAd("video");
    // Four frames are 0.2 s, enough for both loads. The rewarded ad is then ready but not shown,
    // so the banner stays.
    f.Frames(4);
    ASSERT_NE(f.Visible("ads.banner"), nullptr);
    EXPECT_EQ(f.Text("ads.bannerLabel"), "Test banner - banner");
    EXPECT_EQ(f.Visible("ads.fullscreen"), nullptr);

    f.sdk->ShowRewardedAd("video", "get_hp");
    // One frame into the 2 s countdown about 1.95 s are left, which the label gives as a whole 2.
    f.Frames(1);
    EXPECT_NE(f.Visible("ads.fullscreen"), nullptr);
    EXPECT_EQ(f.Visible("ads.banner"), nullptr);
    EXPECT_EQ(f.Text("ads.title"), "Test rewarded video");
    EXPECT_EQ(f.Text("ads.countdown"), "Closes in 2");
    EXPECT_EQ(f.Text("ads.reward"), "Watch to the end for coins x1");
    EXPECT_EQ(f.Visible("ads.close"), nullptr);

    // Another 40 frames add 2 s, which takes the ad just past its countdown.
    f.Frames(40);
    ASSERT_NE(f.Visible("ads.close"), nullptr);
    EXPECT_EQ(f.Text("ads.reward"), "Reward earned: coins x1");
    // Goes through the button as a pointer would, so the overlay has to pass the close on to the
    // SDK before the banner returns.
    f.Visible("ads.close")->NotifyPointerClick();
    f.Frames(1);
    EXPECT_EQ(f.sdk->Shown(), nullptr);
    EXPECT_EQ(f.Visible("ads.fullscreen"), nullptr);
    EXPECT_NE(f.Visible("ads.banner"), nullptr);
}

} // namespace
} // namespace Engine
