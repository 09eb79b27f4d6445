/*
 * Turns the camera by pointer movement and checks the lock, the yaw limit and the smoothing. Frame
 * pushes one movement, sets the frame time and runs the system, which keeps its offset in
 * CameraControll and turns the camera towards the starting rotation plus that offset. Tests that
 * steer clear isLock before their first Frame.
 */
#include "game/systems/game/CameraControllSystem.h"

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Euler.h"
#include "game/components/Slingshot.h"
#include "game/views/SceneData.h"

#include <gtest/gtest.h>

namespace Client {
namespace {

using namespace Components;

class CameraControllSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A yaw of 350 lies just below the wrap, so small turns to the right cross from 360 to 0.
        camera.SetRotation(Engine::FromEuler({10, 350, 0}));
        sceneData.cameraTransform = &camera;
        systems.Add<CameraControllSystem>();
        systems.Inject(sceneData).Inject(input).Inject(time);
        ASSERT_TRUE(EcsTests::InitAllSteps(systems));
        slingshot = world.NewEntity();
        // Get adds the component with its defaults, which leave the camera locked.
        world.Get<CameraControll>(slingshot);
    }

    /// One frame with a pointer movement of `pixels`.
    void Frame(glm::vec2 pixels, float dt = 1.f / 60) {
        input.Push(Engine::InputEvent::PointerMove(glm::vec2(100, 100) + pixels, pixels));
        // Must come between the push and the run, so that the movement belongs to this frame.
        input.BeginFrame();
        time.deltaTime = dt;
        systems.Run();
    }
    glm::vec3 CameraEuler() { return Engine::ToEuler(camera.Rotation()); }

    // Declared first, because the camera and the scene data below are references to objects it
    // owns.
    Engine::Runtime runtime;
    Engine::SceneObject& camera = runtime.Scenes().CreateObject("camera");
    SceneData& sceneData = runtime.Scenes().CreateObject("scene").AddBehaviour<SceneData>();
    Engine::Input input;
    Engine::Time time;
    Ecs::World world;
    Ecs::Systems systems{world};
    Ecs::Entity slingshot;
};

TEST_F(CameraControllSystemTest, LockedCameraIgnoresThePointer) {
    Frame({500, 0});
    CameraControll& c = world.Get<CameraControll>(slingshot);
    EXPECT_TRUE(c.isInit);
    // The starting rotation is taken down even while the camera is locked.
    EXPECT_NEAR(c.defaultRotate2.y, 350.f, 1e-3f);
    EXPECT_EQ(c.offset, glm::vec2(0));
    EXPECT_NEAR(CameraEuler().y, 350.f, 1e-3f);
}

TEST_F(CameraControllSystemTest, YawStopsAtItsLimitAndComesBackAtOnce) {
    world.Get<CameraControll>(slingshot).isLock = false;
    Frame({1000, 0}); // 100 axis units x sensitivity 3 = 300 degrees, clamped to 60
    EXPECT_FLOAT_EQ(world.Get<CameraControll>(slingshot).offset.y, 60.f);
    // -100 pixels are -10 axis units, times 3 is -30 degrees: 60 - 30 = 30. Had the full 300 been
    // kept, the yaw would still stand at its limit.
    Frame({-100, 0});
    EXPECT_FLOAT_EQ(world.Get<CameraControll>(slingshot).offset.y, 30.f);
}

TEST_F(CameraControllSystemTest, ReachesTheTargetInOneFrameWhenTheFractionIsOneOrMore) {
    world.Get<CameraControll>(slingshot).isLock = false;
    // The fraction is 4 x 0.25 = 1, so the whole way is covered. 200 / 3 pixels give 6.67 axis
    // units, times 3 is 20 degrees; the pitch goes from 10 to 0.
    Frame({200 / 3.f, 100 / 3.f}, 0.25f); // yaw +20 wraps 350 to 10; moving up tilts up by 10
    const glm::vec3 e = CameraEuler();
    EXPECT_NEAR(e.y, 10.f, 1e-2f);
    EXPECT_NEAR(e.x, 0.f, 1e-2f);
}

TEST_F(CameraControllSystemTest, SmoothingCoversAFractionOfTheWayEachFrame) {
    world.Get<CameraControll>(slingshot).isLock = false;
    Frame({100, 0}); // target yaw 350 + 30 = 20; fraction 4/60 of the way
    const float yaw = CameraEuler().y;
    // The short way from 350 to 20 is 30 degrees, and 4/60 of it is 2, so the yaw is near 352.
    // Going the long way round would turn it back to about 328.
    EXPECT_GT(yaw, 350.5f);
    EXPECT_LT(yaw, 353.f);
    world.Get<CameraControll>(slingshot).isLock = true;
    Frame({100, 0});
    EXPECT_NEAR(CameraEuler().y, yaw, 1e-4f); // frozen mid-smoothing
}

} // namespace
} // namespace Client
