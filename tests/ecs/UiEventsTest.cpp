/*
 * Checks that clicks and pointer-downs raised through a UiEmitter become event entities in the
 * attached world. They are seen by every step of the next Run, whatever its place relative to the
 * attaching, and are gone after the last step. An emitter without a live world throws instead of
 * losing the event.
 */
#include "ecs/UiEvents.h"

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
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
        // Names are joined without a separator, so the expected strings hold only while a test
        // raises at most one event of each kind per frame.
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Ecs::UiClickEvent>>()) {
            seen += world.Get<Ecs::UiClickEvent>(e).widgetName;
        }
        seen += "|";
        for (const Ecs::Entity e : world.Filter<Ecs::Inc<Ecs::UiPointerDownEvent>>()) {
            seen += world.Get<Ecs::UiPointerDownEvent>(e).widgetName;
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
    Ecs::UiEmitter emitter;
    std::vector<std::string> log;
    Ecs::Systems systems(world);
    systems.Add<Watcher>("first", log);
    systems.AttachUiEmitter(emitter);
    systems.Add<Watcher>("added after attaching", log);
    ASSERT_TRUE(EcsTests::InitAllSteps(systems));

    // Raised outside Run, as input arrives between frames. The second Run must find nothing, hence
    // the bare "first:|".
    emitter.Click("PlayButton");
    emitter.PointerDown("AimArea");
    systems.Run();
    systems.Run();

    const std::vector<std::string> expected = {"first:PlayButton|AimArea",
                                               "added after attaching:PlayButton|AimArea", "first:|",
                                               "added after attaching:|"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.EntityCount(), 0u) << "the event carriers are destroyed with their event";
}

TEST(UiEmitter, RaisingWithoutALiveWorldIsAnError) {
    Ecs::UiEmitter emitter;
    EXPECT_FALSE(emitter.IsAttached());
    EXPECT_THROW(emitter.Click("PlayButton"), std::logic_error);
    {
        // The emitter outlives this block, while the pipeline and then the world are destroyed at
        // its end; the emitter has to notice and report itself detached.
        auto world = std::make_unique<Ecs::World>();
        Ecs::Systems systems(*world);
        systems.AttachUiEmitter(emitter);
        EXPECT_TRUE(emitter.IsAttached());
        emitter.Click("PlayButton");
        EXPECT_EQ(world->Count<Ecs::UiClickEvent>(), 1u);
    }
    EXPECT_FALSE(emitter.IsAttached());
    try {
        emitter.PointerDown("AimArea");
        FAIL() << "raising into a destroyed world must throw";
    } catch (const std::logic_error& error) {
        // The message must name the widget, so that the lost event can be traced to its source.
        EXPECT_NE(std::string(error.what()).find("AimArea"), std::string::npos) << error.what();
    }
}
