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
    social.Init(1.0);
    social.Update(1.24);
    EXPECT_FALSE(social.IsInitialized());
    social.Update(1.25);
    EXPECT_TRUE(social.IsInitialized());

    SocialService broken(0.3f, true);
    EXPECT_THROW(broken.Init(0), std::runtime_error);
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
    EXPECT_THROW(services.gameAnalytics.Initialize(), std::runtime_error);

    SceneManager& scenes = runtime.Scenes();
    scenes.Instantiate(OutsideServices::EventReporterTemplate());
    scenes.Instantiate(OutsideServices::AttributionTemplate());
    SceneObject& gameAnalytics = scenes.Instantiate(OutsideServices::GameAnalyticsTemplate());
    EXPECT_TRUE(services.reporter.Activated());
    EXPECT_TRUE(services.attribution.IsStarted());
    services.gameAnalytics.Initialize();
    EXPECT_TRUE(services.gameAnalytics.IsInitialized());
    scenes.Destroy(gameAnalytics);
    runtime.Frame(0.1f, 0.1f, false);
    EXPECT_FALSE(services.gameAnalytics.ObjectPresent());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Engine
