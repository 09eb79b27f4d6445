#pragma once

#include "ecs/Systems.h"

#include <gtest/gtest.h>
#include <string>

namespace EcsTests {

/// Initialises `systems`; fails naming every step that was left out, so that a fixture whose
/// pipeline misses an injection cannot pass quietly: `ASSERT_TRUE(EcsTests::InitAllSteps(systems))`.
inline ::testing::AssertionResult InitAllSteps(Ecs::Systems& systems) {
    std::string disabled;
    for (const Ecs::StepFailure& failure : systems.Init())
        disabled += "\n  " + failure.Text();
    if (disabled.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "steps left out of the pipeline:" << disabled;
}

} // namespace EcsTests
