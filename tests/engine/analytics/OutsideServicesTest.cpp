/*
 * Checks how outside services start: one becomes ready as time passes, the others when scene
 * objects made from their templates wake. The second test installs the services in a runtime, sees
 * an initialisation refused while its object is absent, then instantiates the templates and tries
 * again.
 */
#include "engine/analytics/OutsideServices.h"

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Engine {
namespace {

TEST(OutsideServicesTest, TheSocialSdkTakesItsTimeOrFails) {
    SocialService social(0.25f, false);
    ASSERT_TRUE(social.Init(1.0));
    // The delay counts from the time given to Init: 1.0 + 0.25 = 1.25, and reaching exactly that
    // time is enough. Both terms are exact in binary, so rounding cannot upset the check at 1.25.
    social.Update(1.24);
    EXPECT_FALSE(social.IsInitialized());
    social.Update(1.25);
    EXPECT_TRUE(social.IsInitialized());

    SocialService broken(0.3f, true);
    const Status started = broken.Init(0);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.Err().file, "Social");
    EXPECT_EQ(started.Err().expected, "an SDK that initialises");
    EXPECT_EQ(started.Err().found, "a failure to initialise");
    // Time far beyond the 0.3 delay does not turn a failed start into a ready service.
    broken.Update(10);
    EXPECT_FALSE(broken.IsInitialized());
}

TEST(OutsideServicesTest, TheSdkObjectsWakeTheirServices) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("slingshot-outside-services-" + std::to_string(::getpid()));
    Runtime runtime;
    ASSERT_TRUE(runtime.GetPaths().Init(folder, "content"));
    OutsideServices& services = OutsideServices::Install(runtime, {}, "run");
    EXPECT_EQ(services.reporter.File(),
              runtime.GetPaths().PersistentDataPath() / "analytics" / "events.jsonl");
    const Status early = services.gameAnalytics.Initialize();
    ASSERT_FALSE(early) << "no scene object yet";
    EXPECT_EQ(early.Err().file, "GameAnalytics");
    EXPECT_EQ(early.Err().expected, "a game-analytics object to initialise");
    EXPECT_EQ(early.Err().found, "none");

    SceneManager& scenes = runtime.Scenes();
    scenes.Instantiate(OutsideServices::EventReporterTemplate());
    scenes.Instantiate(OutsideServices::AttributionTemplate());
    SceneObject& gameAnalytics = scenes.Instantiate(OutsideServices::GameAnalyticsTemplate());
    EXPECT_TRUE(services.reporter.Activated());
    EXPECT_TRUE(services.attribution.IsStarted());
    ASSERT_TRUE(services.gameAnalytics.Initialize());
    EXPECT_TRUE(services.gameAnalytics.IsInitialized());
    scenes.Destroy(gameAnalytics);
    // A frame runs before the check, so presence need not end within the Destroy call itself.
    runtime.Frame(0.1f, 0.1f, false);
    EXPECT_FALSE(services.gameAnalytics.ObjectPresent());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Engine
