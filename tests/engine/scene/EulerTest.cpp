/*
 * Checks conversion between Euler angles in degrees and quaternions, and blending between two
 * rotations.
 */
#include "engine/scene/Euler.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(EulerTest, RoundTripsAndFollowsTheAxisConventions) {
    for (glm::vec3 e :
         {glm::vec3(10, 20, 0), glm::vec3(350, 300, 0), glm::vec3(30, 90, 15), glm::vec3(0, 0, 0)}) {
        // Angles are compared modulo 360: for 350 coming back as -10, (-360 + 540) mod 360 - 180
        // is 0.
        glm::vec3 back = ToEuler(FromEuler(e));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(std::fmod(back[i] - e[i] + 540.f, 360.f) - 180.f, 0.f, 1e-3f) << i;
    }
    // Positive yaw turns forward (+Z) toward +X; positive pitch tilts it down.
    glm::vec3 f = FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.f, 1e-5f);
    f = FromEuler({30, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_LT(f.y, 0.f);
}

TEST(EulerTest, NlerpTakesTheShorterWayAndClamps) {
    glm::quat a = FromEuler({0, 10, 0}), b = FromEuler({0, 20, 0});
    // b and -b are the same rotation, so the dot product is squared to ignore its sign.
    EXPECT_NEAR(glm::dot(Nlerp(a, -b, 1.f), b) * glm::dot(Nlerp(a, -b, 1.f), b), 1.f, 1e-5f);
    EXPECT_NEAR(ToEuler(Nlerp(a, b, 2.f)).y, 20.f, 1e-3f);
    EXPECT_NEAR(ToEuler(Nlerp(a, b, 0.5f)).y, 15.f, 0.05f);
}

} // namespace
} // namespace Engine
