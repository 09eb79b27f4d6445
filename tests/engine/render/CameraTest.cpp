/*
 * Checks the camera's mapping between world and screen, in perspective and orthographic views.
 * Screen points have their origin at the bottom left with y upwards, and their z is the depth
 * along the view direction. Each test sets the viewport before it projects, then compares either
 * known pixels or a round trip back through ScreenToWorldPoint or ScreenPointToRay.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::quat Euler(float pitch, float yaw) {
    // The angles are in degrees and turn about x and y; roll is fixed at 0.
    return glm::quat(glm::radians(glm::vec3(pitch, yaw, 0)));
}

TEST(CameraTest, PointAheadProjectsToTheCentreAtItsDistance) {
    Camera camera;
    camera.SetViewport({1280, 720});
    camera.SetPose({1, 2, 3}, Euler(0, 0));
    // The point lies 13 - 3 = 10 ahead along z, and the centre is 1280 / 2 = 640 by 720 / 2 = 360.
    ExpectNear(camera.WorldToScreenPoint({1, 2, 13}), {640, 360, 10});
}

TEST(CameraTest, ContentAxesAreRightUpForward) {
    Camera camera;
    camera.SetViewport({1280, 720});
    const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 10});
    const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 640);
    EXPECT_GT(up.y, 360);

    // A positive yaw turns the camera to the right: a point straight ahead drifts left on screen.
    camera.SetPose({0, 0, 0}, Euler(0, 10));
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, 10}).x, 640);
    // A positive pitch tilts it down: the point ahead rises on screen.
    camera.SetPose({0, 0, 0}, Euler(10, 0));
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 10}).y, 360);
}

TEST(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    struct Case {
        bool orthographic;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 world;
    };
    // The last case looks straight down: from height 8 with a pitch of 90, a point at y = 0 has a
    // depth of 8.
    const Case cases[] = {
        {false, {0, 5, -10}, Euler(20, 30), {3, 1, 4}},
        {false, {2, 2, 2}, Euler(-10, 170), {-5, 0, -8}},
        {true, {0, 0, -10}, Euler(0, 0), {2.5f, -1.5f, 0}},
        {true, {1, 8, 1}, Euler(90, 0), {4, 0, -2}},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.orthographic = c.orthographic;
        camera.SetViewport({800, 600});
        camera.SetPose(c.position, c.rotation);
        const glm::vec3 screen = camera.WorldToScreenPoint(c.world);
        EXPECT_GT(screen.z, 0);
        ExpectNear(camera.ScreenToWorldPoint(screen), c.world);
    }
}

TEST(CameraTest, OrthographicSizeSpansHalfTheHeight) {
    Camera camera;
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.SetViewport({1000, 500});
    // A size of 5 covers half of 500 pixels, so one unit is 50 pixels. Height 5 lands at 250 + 250
    // = 500, and x = -10 in the next check lands at 500 - 500 = 0.
    ExpectNear(camera.WorldToScreenPoint({0, 5, 1}), {500, 500, 1});
    ExpectNear(camera.WorldToScreenPoint({-10, -5, 1}), {0, 0, 1});
}

TEST(CameraTest, RayThroughAScreenPointMeetsWhatProjectsThere) {
    Camera camera;
    camera.SetViewport({1280, 720});
    camera.SetPose({0, 10, -10}, Euler(40, 15));
    const glm::vec3 target{2, 0, 5};
    const glm::vec3 screen = camera.WorldToScreenPoint(target);
    const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    ExpectNear(ray.origin, {0, 10, -10});
    // Projects the target onto the ray, which needs a direction of unit length. The point found
    // equals the target only if the ray passes through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.origin + ray.direction * along, target);
}

TEST(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    Camera camera;
    camera.SetViewport({1280, 720});
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0);
}

} // namespace
} // namespace Engine
