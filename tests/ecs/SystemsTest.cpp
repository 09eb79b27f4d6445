/*
 * Checks the life of a Systems pipeline: Inject for all steps, then Init, then Run per frame, and
 * Destroy once. Small systems defined here write to logs or counters owned by each test, so the
 * order and number of calls can be read afterwards. The rest covers one-frame components, whose
 * removal points sit between steps or after the last one, and failures: a step that throws in Run
 * is reported and tried again next frame, while one that fails during set-up is returned by Init
 * and left out.
 */
#include "ecs/Systems.h"

#include "ecs/PipelineReady.h"
#include "ecs/TestComponents.h"
#include "ecs/World.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace SystemsTests {

using Log = std::vector<std::string>;

/// Writes each of its steps into a shared log, under its name.
class Recorder : public Ecs::System {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    void Inject(const Ecs::Shared& shared) override {
        // The other steps write through this pointer, so Inject has to come first and the log has
        // to outlive the pipeline.
        _log = &shared.Get<Log>();
        _log->push_back(_name + ".Inject");
    }
    void Init(Ecs::Systems&) override { _log->push_back(_name + ".Init"); }
    void Run(Ecs::Systems&) override { _log->push_back(_name + ".Run"); }
    void Destroy(Ecs::Systems&) override { _log->push_back(_name + ".Destroy"); }

private:
    std::string _name;
    Log* _log = nullptr;
};

struct EarlyEvent {};
struct LateEvent {};

/// Records, per run, whether the one-frame events are present, as "<name>:<early><late>".
class Observer : public Ecs::System {
public:
    Observer(std::string name, Log& log) : _name(std::move(name)), _log(log) {}
    void Run(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        // The tests raise each event on one entity at most, so each count is a single digit:
        // "B:10" means early present, late absent.
        _log.push_back(_name + ":" + std::to_string(world.Count<EarlyEvent>()) +
                       std::to_string(world.Count<LateEvent>()));
    }

private:
    std::string _name;
    Log& _log;
};

/// Raises T on an entity of its own, on the first run only.
template <class T> class RaiseOnce : public Ecs::System {
public:
    void Run(Ecs::Systems& systems) override {
        if (!_done) {
            Ecs::World& world = systems.GetWorld();
            // The entity carries nothing but T, so removing T also destroys it; the tests check
            // that through IsAlive.
            carrier = world.NewEntity();
            world.Get<T>(carrier);
            _done = true;
        }
    }
    // Public so that a test can look at the entity after the run; not meaningful before the first
    // one.
    Ecs::Entity carrier;

private:
    bool _done = false;
};

// The flag would be set only past the throw, so a test finding it false knows that Run was cut
// short.
class Throwing : public Ecs::System {
public:
    explicit Throwing(bool& finished) : _finished(finished) {}
    void Run(Ecs::Systems&) override {
        throw std::runtime_error("stone without a target");
        _finished = true;
    }

private:
    bool& _finished;
};

// The counter belongs to the test, which can read it after the pipeline has taken over the system.
class Counting : public Ecs::System {
public:
    explicit Counting(int& runs) : _runs(runs) {}
    void Run(Ecs::Systems&) override { ++_runs; }

private:
    int& _runs;
};

// Drops the object it gets: its one effect is the MissingShared exception when no Health was
// injected.
class NeedsConfig : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override { shared.Get<EcsTests::Health>(); }
};

} // namespace SystemsTests

using namespace SystemsTests;

TEST(Systems, StepsRunInOrderAndEveryInjectComesBeforeAnyInit) {
    Ecs::World world;
    Log log;
    {
        Ecs::Systems systems(world);
        // Covers both ways of adding, in-place construction and handing over a finished system.
        // The log may be injected after the steps, since they receive it only in Init.
        systems.Add<Recorder>("a").Add(std::make_unique<Recorder>("b")).Inject(log);
        ASSERT_TRUE(EcsTests::InitAllSteps(systems));
        systems.Run();
        systems.Run();
        systems.Destroy();
        // Neither this second call nor the end of the block may destroy the steps again: the
        // expected log has one Destroy for each.
        systems.Destroy();
    }
    const Log expected = {"a.Inject", "b.Inject", "a.Init", "b.Init",    "a.Run",
                          "b.Run",    "a.Run",    "b.Run",  "a.Destroy", "b.Destroy"};
    EXPECT_EQ(log, expected);
}

TEST(Systems, DestroyRunsWhenThePipelineGoesAwayInitialised) {
    Ecs::World world;
    Log log;
    {
        Ecs::Systems systems(world);
        systems.Add<Recorder>("a").Inject(log);
        ASSERT_TRUE(EcsTests::InitAllSteps(systems));
    }
    // No explicit Destroy was called, so the entry comes from the pipeline's destructor at the end
    // of the block. The log is declared outside it and can still be read.
    EXPECT_EQ(log.back(), "a.Destroy");
}

TEST(Systems, MisuseOfThePipelineIsABrokenInvariant) {
    Ecs::World world;
    Ecs::Systems systems(world);
    EXPECT_DEBUG_DEATH(systems.Run(), "Broken invariant.*Run: Init has not run");
    EXPECT_DEBUG_DEATH(systems.Add(nullptr), "Broken invariant.*Add: the system is null");
    // The pipeline has no steps, so Init succeeds and moves it to the state in which adding steps
    // or removal points is forbidden.
    EXPECT_TRUE(EcsTests::InitAllSteps(systems));
    EXPECT_DEBUG_DEATH((void)systems.Init(), "Broken invariant.*already initialised");
    EXPECT_DEBUG_DEATH(systems.Add<NeedsConfig>(), "Broken invariant.*NeedsConfig added after Init");
    EXPECT_DEBUG_DEATH(systems.DelHere<EarlyEvent>(),
                       "Broken invariant.*DelHere<.*EarlyEvent> added after Init");
    EXPECT_DEBUG_DEATH(systems.DelAfterLast<EarlyEvent>(), "Broken invariant.*EarlyEvent> added after Init");
    systems.Destroy();
    EXPECT_DEBUG_DEATH(systems.Run(), "Broken invariant.*Run: the pipeline was destroyed");
}

TEST(Systems, OneFrameComponentsLiveUntilTheirRemovalPoint) {
    Ecs::World world;
    Log log;
    Ecs::Systems systems(world);
    auto early = std::make_unique<RaiseOnce<EarlyEvent>>();
    auto late = std::make_unique<RaiseOnce<LateEvent>>();
    // Taken before the pointers are moved away: ownership passes to the pipeline, but the objects
    // stay where they are, so the references remain valid as long as `systems` lives.
    RaiseOnce<EarlyEvent>& earlyRaiser = *early;
    RaiseOnce<LateEvent>& lateRaiser = *late;
    systems.Add<Observer>("A", log)
        .Add(std::move(early))
        .Add<Observer>("B", log)
        .DelHere<EarlyEvent>()
        .Add<Observer>("C", log)
        .DelHere<LateEvent>()
        .Add(std::move(late))
        .Add<Observer>("D", log);
    ASSERT_TRUE(EcsTests::InitAllSteps(systems));

    systems.Run();
    EXPECT_FALSE(world.IsAlive(earlyRaiser.carrier)) << "an event's carrier goes with its last component";
    EXPECT_TRUE(world.IsAlive(lateRaiser.carrier));
    systems.Run();
    EXPECT_FALSE(world.IsAlive(lateRaiser.carrier));
    // Neither raiser acts again, so this frame shows that nothing was left over.
    systems.Run();
    // Early is raised before its removal point: seen between the two only. Late is raised after its
    // removal point: seen by the rest of that frame and the start of the next, one full pass.
    const Log expected = {"A:00", "B:10", "C:00", "D:01", "A:01", "B:01",
                          "C:01", "D:00", "A:00", "B:00", "C:00", "D:00"};
    EXPECT_EQ(log, expected);
}

TEST(Systems, RecordsRemovedAfterTheLastStepAreSeenByEveryStepOfTheNextRun) {
    Ecs::World world;
    Log log;
    Ecs::Systems systems(world);
    // The place of DelAfterLast in the chain does not count: B, added later, still sees LateEvent.
    // Registering the same type again below changes nothing, whereas DelHere acts exactly between
    // B and C.
    systems.Add<Observer>("A", log).DelAfterLast<LateEvent>().Add<Observer>("B", log);
    systems.DelAfterLast<LateEvent>().DelHere<EarlyEvent>().Add<Observer>("C", log);
    ASSERT_TRUE(EcsTests::InitAllSteps(systems));
    // Raised before the first Run, each on an entity of its own. In that run A and B see both, C
    // only the late one, and the second run sees neither.
    world.Get<LateEvent>(world.NewEntity());
    world.Get<EarlyEvent>(world.NewEntity());
    systems.Run();
    systems.Run();
    const Log expected = {"A:11", "B:11", "C:01", "A:00", "B:00", "C:00"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST(Systems, InjectionIsByTypeAndALaterObjectReplacesTheEarlier) {
    Ecs::World world;
    Ecs::Systems systems(world);
    EcsTests::Health first{1, 1};
    EcsTests::Health second{2, 2};
    systems.Add<NeedsConfig>();
    systems.Inject(first).Inject(second);
    EXPECT_EQ(&systems.GetShared().Get<EcsTests::Health>(), &second);
    EXPECT_TRUE(EcsTests::InitAllSteps(systems));
}

TEST(Systems, AnExceptionInASystemIsHandledAndThePipelineGoesOn) {
    Ecs::World world;
    Ecs::Systems systems(world);
    bool finished = false;
    int runsAfter = 0;
    std::vector<std::pair<std::string, std::string>> errors;
    // The throwing step comes first, so the counter grows only if the pipeline carries on past the
    // exception.
    systems.Add<Throwing>(finished).Add<Counting>(runsAfter);
    systems.SetErrorHandler([&](std::string_view name, std::string_view what) {
        // The views are copied into strings because the list is read after the handler has
        // returned.
        errors.emplace_back(std::string(name), std::string(what));
    });
    ASSERT_TRUE(EcsTests::InitAllSteps(systems));
    systems.Run();
    systems.Run();

    EXPECT_FALSE(finished);
    EXPECT_EQ(runsAfter, 2);
    const std::vector<std::pair<std::string, std::string>> expected(
        2, {"SystemsTests::Throwing", "stone without a target"});
    EXPECT_EQ(errors, expected);

    // Without a handler the error goes to stderr, naming the step and the message, and the next
    // step still runs a third time.
    systems.SetErrorHandler(nullptr);
    testing::internal::CaptureStderr();
    systems.Run();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("SystemsTests::Throwing"), std::string::npos) << written;
    EXPECT_NE(written.find("stone without a target"), std::string::npos) << written;
    EXPECT_EQ(runsAfter, 3);
}

namespace SystemsTests {

// Fails in the Inject phase as long as no int is injected, so `missing` stays null and `runs`
// shows whether the step was run regardless.
struct NeedsShared : Ecs::System {
    int runs = 0;
    int* missing = nullptr;
    void Inject(const Ecs::Shared& shared) override { missing = &shared.Get<int>(); }
    void Run(Ecs::Systems&) override { ++runs; }
};

// Fails one phase later than NeedsShared, with an exception that has nothing to do with a missing
// object.
struct FailsInit : Ecs::System {
    int runs = 0;
    void Init(Ecs::Systems&) override { throw std::runtime_error("no slingshot in the scene"); }
    void Run(Ecs::Systems&) override { ++runs; }
};

TEST(SystemsFailedSetup, EachFailedStepIsReturnedWithItsMissingTypeAndNeverRuns) {
    Ecs::World world;
    Ecs::Systems systems(world);
    auto needsShared = std::make_unique<NeedsShared>();
    auto failsInit = std::make_unique<FailsInit>();
    NeedsShared& injected = *needsShared;
    FailsInit& initialised = *failsInit;
    int runsAfter = 0;
    // The counting step comes after both failing ones, so its count proves that they do not hold
    // up the rest.
    systems.Add(std::move(needsShared)).Add(std::move(failsInit)).Add<Counting>(runsAfter);
    std::vector<std::string> handled;
    systems.SetErrorHandler([&](std::string_view name, std::string_view) { handled.emplace_back(name); });

    const std::vector<Ecs::StepFailure> failures = systems.Init();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].step, "SystemsTests::NeedsShared");
    // Filled in only for a missing shared object; for any other exception, as in failures[1], it
    // is empty and `what` carries the message.
    EXPECT_EQ(failures[0].missingType, "int");
    EXPECT_EQ(failures[0].Text(),
              "SystemsTests::NeedsShared is disabled: no shared object of type int was injected");
    EXPECT_EQ(failures[1].step, "SystemsTests::FailsInit");
    EXPECT_EQ(failures[1].missingType, "");
    EXPECT_EQ(failures[1].what, "no slingshot in the scene");

    systems.Run();
    systems.Run();
    // Both steps were disabled for good by Init, so two frames give 0 runs each, against 2 for the
    // healthy step.
    EXPECT_EQ(injected.runs, 0);
    EXPECT_EQ(initialised.runs, 0);
    EXPECT_EQ(runsAfter, 2);
    EXPECT_TRUE(handled.empty()) << "a failed set-up is returned by Init, not handled again every frame";
}

TEST(SystemsFailedSetup, TheFixtureCheckNamesEveryDisabledStep) {
    Ecs::World world;
    Ecs::Systems systems(world);
    // Neither int nor Health is injected, so both steps fail; the message must name both and not
    // stop at the first.
    systems.Add<NeedsShared>().Add<NeedsConfig>();
    const ::testing::AssertionResult ready = EcsTests::InitAllSteps(systems);
    EXPECT_FALSE(ready);
    EXPECT_NE(std::string(ready.message())
                  .find("SystemsTests::NeedsShared is disabled: no shared object of type int"),
              std::string::npos)
        << ready.message();
    EXPECT_NE(std::string(ready.message()).find("type EcsTests::Health"), std::string::npos)
        << ready.message();
}

} // namespace SystemsTests
