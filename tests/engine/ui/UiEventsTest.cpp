/*
 * Checks how UiEmitter carries clicks and pointer-downs into an ECS world. An emitter is attached
 * to a pipeline, its events are raised between runs, and Watcher systems write down what each run
 * shows them. An event lives for one full run, and raising one needs an attached world that is
 * still alive.
 */
#include "engine/ui/UiEvents.h"

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace UiEventsTests {

/// Records the names of the clicks and pointer-downs it sees, as "<name>:<click>|<down>".
class Watcher : public Ecs::System {
public:
    Watcher(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    void Run(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        std::string seen = _name + ":";
        // Names are appended with no separator, and a run without events still logs its
        // "<name>:|", so the log also proves that a step ran.
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>()) {
            seen += world.Get<Engine::UiClickEvent>(e).widgetName;
        }
        seen += "|";
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiPointerDownEvent>>()) {
            seen += world.Get<Engine::UiPointerDownEvent>(e).widgetName;
        }
        _log.push_back(seen);
    }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

} // namespace UiEventsTests

using UiEventsTests::Watcher;

TEST(UiEmitter, EventsRaisedBetweenFramesAreSeenByEveryStepAndRemovedAfterTheLast) {
    Ecs::World world;
    Engine::UiEmitter emitter;
    std::vector<std::string> log;
    Ecs::Systems systems(world);
    // One watcher is added before the emitter attaches and one after, to show that the events
    // outlive steps added later.
    systems.Add<Watcher>("first", log);
    emitter.Attach(systems);
    systems.Add<Watcher>("added after attaching", log);
    ASSERT_TRUE(EcsTests::InitAllSteps(systems));

    emitter.Click("PlayButton");
    emitter.PointerDown("AimArea");
    systems.Run();
    // The second run raises nothing new, so its empty entries show that the first one removed the
    // events.
    systems.Run();

    const std::vector<std::string> expected = {"first:PlayButton|AimArea",
                                               "added after attaching:PlayButton|AimArea", "first:|",
                                               "added after attaching:|"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.EntityCount(), 0u) << "the event carriers are destroyed with their event";
}

TEST(UiEmitterDeathTest, RaisingWithoutALiveWorldIsABrokenInvariantNamingTheWidget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine::UiEmitter emitter;
    EXPECT_FALSE(emitter.IsAttached());
    // In a build with NDEBUG this macro simply runs the statement and expects no death.
    EXPECT_DEBUG_DEATH(emitter.Click("PlayButton"), "Broken invariant.*\"PlayButton\"");
    {
        auto world = std::make_unique<Ecs::World>();
        Ecs::Systems systems(*world);
        emitter.Attach(systems);
        EXPECT_TRUE(emitter.IsAttached());
        emitter.Click("PlayButton");
        EXPECT_EQ(world->Count<Engine::UiClickEvent>(), 1u);
    }
    // The scope destroyed the systems and then the world, and the emitter has to notice that by
    // itself.
    EXPECT_FALSE(emitter.IsAttached());
    EXPECT_DEBUG_DEATH(emitter.PointerDown("AimArea"), "Broken invariant.*\"AimArea\"");
}
