// A steady-state frame of a small game on the framework: movement over a filter, hits raised and
// removed at their one-frame point, commands on entities of their own created and consumed, a UI click.
// Reports the heap allocations per frame once warm (the goal is 0) against the same frame's work done
// on plain arrays.

#include "AllocationCount.h"
#include "BenchComponents.h"
#include "Figures.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/ui/UiEvents.h"

#include <vector>

namespace {

using namespace Bench;

// Runs three systems over one world and counts allocations after a warm-up. MoveSystem advances
// positions, HitSystem attaches Hit and creates a command entity, and ConsumeSystem adds both up
// with the clicks before `DelHere` strips the hits. The systems share nothing but the world's
// components, so the order in which they are added carries the data. Each looks up its filters in
// `Init`, which must precede `Run`.
constexpr int Characters = 1000;
constexpr float Dt = 1.0f / 60;

struct SpawnCmd {
    int count = 0;
};

class MoveSystem : public Ecs::System {
public:
    void Init(Ecs::Systems& systems) override {
        _moving = &systems.GetWorld().Filter<Ecs::Inc<Position, Velocity>>();
    }
    void Run(Ecs::Systems&) override {
        _moving->Each<Position, Velocity>([](Ecs::Entity, Position& p, const Velocity& v) {
            p.x += v.x * Dt;
            p.y += v.y * Dt;
            p.z += v.z * Dt;
        });
    }

private:
    Ecs::Filter* _moving = nullptr;
};

/// Every tenth character takes a hit each frame; raises a command on an entity of its own.
class HitSystem : public Ecs::System {
public:
    void Init(Ecs::Systems& systems) override {
        _characters = &systems.GetWorld().Filter<Ecs::Inc<Position>>();
    }
    void Run(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        int i = 0;
        for (const Ecs::Entity e : *_characters) {
            // The hit tenth shifts by one each frame: frame 0 hits characters 0, 10, 20 and so on,
            // frame 3 hits 3, 13, 23. With 1,000 characters that is 100 hits a frame.
            if (i++ % 10 == _frame % 10) {
                // Attaches Hit at amount 0 and raises it to 3. Hit is not part of the filter being
                // walked, so attaching it leaves that filter's membership alone.
                world.Get<Hit>(e).amount += 3;
            }
        }
        world.Get<SpawnCmd>(world.NewEntity()).count = 1;
        ++_frame;
    }

private:
    Ecs::Filter* _characters = nullptr;
    int _frame = 0;
};

/// Reads the hits and the UI clicks, and consumes the commands by destroying their carriers.
class ConsumeSystem : public Ecs::System {
public:
    void Init(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        _hits = &world.Filter<Ecs::Inc<Hit, Position>>();
        _commands = &world.Filter<Ecs::Inc<SpawnCmd>>();
        _clicks = &world.Filter<Ecs::Inc<Engine::UiClickEvent>>();
    }
    void Run(Ecs::Systems& systems) override {
        Ecs::World& world = systems.GetWorld();
        for (const Ecs::Entity e : *_hits) {
            total += world.Get<Hit>(e).amount;
        }
        for (const Ecs::Entity e : *_commands) {
            total += world.Get<SpawnCmd>(e).count;
            // Destroys an entity of the filter being walked, so this loop relies on the filter
            // allowing removal during iteration.
            world.DelEntity(e);
        }
        total += static_cast<int>(_clicks->Count());
    }
    long total = 0;

private:
    Ecs::Filter* _hits = nullptr;
    Ecs::Filter* _commands = nullptr;
    Ecs::Filter* _clicks = nullptr;
};

void Frame(benchmark::State& state) {
    Ecs::World world({.componentsPerEntity = 4, .entitiesPerFilter = 8});
    for (int i = 0; i < Characters; ++i) {
        const Ecs::Entity e = world.NewEntity();
        world.Get<Position>(e);
        world.Get<Velocity>(e);
    }
    Engine::UiEmitter emitter;
    Ecs::Systems systems(world);
    // Hits must be raised before ConsumeSystem reads them and deleted after it. Deleted earlier,
    // they would add nothing to the total; left in place, their amounts would grow from frame to
    // frame.
    systems.Add<MoveSystem>().Add<HitSystem>().Add<ConsumeSystem>().DelHere<Hit>();
    emitter.Attach(systems);
    // A disabled step would make the frame cheaper than it should be, so the benchmark gives up
    // instead of reporting it.
    if (!systems.Init().empty()) {
        state.SkipWithError("a step of the pipeline is disabled");
        return;
    }
    const auto frame = [&] {
        // The click comes before the run so that ConsumeSystem can count it in the same frame.
        emitter.Click("Fire");
        systems.Run();
    };
    // 100 frames take the ten-frame hit pattern round ten times, so every character has carried a
    // Hit and first-use allocations fall before the count starts.
    for (int i = 0; i < 100; ++i) {
        frame();
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    SetCounter(state, "allocations", double(AllocationCount() - before), "per frame");
}

// Vectorising is off so that the loops handle one character at a time, as the systems do. The
// arrays are allocated before the count starts and the loop itself allocates nothing; for a
// baseline of 0 the runner prints "-" as the ratio.
[[gnu::optimize("no-tree-vectorize")]] void FrameBaseline(benchmark::State& state) {
    std::vector<Position> positions(Characters);
    std::vector<Velocity> velocities(Characters);
    std::vector<Hit> hits(Characters);
    std::vector<bool> hit(Characters);
    long total = 0;
    int frame = 0;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < Characters; ++i) {
            positions[i].x += velocities[i].x * Dt;
            positions[i].y += velocities[i].y * Dt;
            positions[i].z += velocities[i].z * Dt;
        }
        for (int i = frame % 10; i < Characters; i += 10) {
            hits[i].amount += 3;
            // The flag stands in for having a Hit attached; clearing it below plays the part of
            // `DelHere`.
            hit[i] = true;
        }
        for (int i = 0; i < Characters; ++i) {
            if (hit[i]) {
                total += hits[i].amount;
                hits[i] = Hit{};
                hit[i] = false;
            }
        }
        // One for the command and one for the click.
        total += 2;
        ++frame;
        benchmark::DoNotOptimize(total);
    }
    SetCounter(state, "allocations", double(AllocationCount() - before), "per frame");
}

} // namespace

BENCHMARK(Frame)->Name("Ecs/Frame/Pipeline1k")->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameBaseline)->Name("Ecs/Frame/Baseline")->Unit(benchmark::kMicrosecond);
