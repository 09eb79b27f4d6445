// Changing entities: attaching and removing a component, creating and destroying an entity, and a
// one-frame removal of 10,000 components, each against the plain container doing the same job.

#include "BenchComponents.h"
#include "Figures.h"
#include "ecs/World.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using namespace Bench;

// Times the cost of structural changes, with setup such as `Crowd` built before the timed loop.
// The first two pairs undo their change within the iteration, so the population stays the same
// however many iterations run. Each ECS case has filters registered that its change affects, so
// keeping them up to date is part of the figure.
constexpr int CrowdSize = 1000;
constexpr int EventCount = 10000;

/// 1,000 entities with a Position and the filters a game keeps over Velocity.
struct Crowd {
    Crowd() {
        for (int i = 0; i < CrowdSize; ++i) {
            entities.push_back(world.NewEntity());
            world.Get<Position>(entities.back());
        }
        // Called only to register the filters. An entity starts in the second; gaining Velocity
        // moves it to the first, and losing it moves it back.
        world.Filter<Ecs::Inc<Position, Velocity>>();
        world.Filter<Ecs::Inc<Position>, Ecs::Exc<Velocity>>();
    }
    Ecs::World world;
    std::vector<Ecs::Entity> entities;
};

void AddRemove(benchmark::State& state) {
    Crowd crowd;
    std::size_t next = 0;
    for (auto _ : state) {
        const Ecs::Entity e = crowd.entities[next];
        // `Get` attaches Velocity here, as the entity has none: the `Del` below removed it on the
        // last visit.
        benchmark::DoNotOptimize(crowd.world.Get<Velocity>(e));
        crowd.world.Del<Velocity>(e);
        next = (next + 1) % crowd.entities.size();
    }
}

void AddRemoveBaseline(benchmark::State& state) {
    std::unordered_map<std::uint32_t, Velocity> velocities;
    // Reserving keeps rehashing out of the loop, leaving one node inserted and erased per
    // iteration.
    velocities.reserve(CrowdSize);
    std::uint32_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velocities[next]);
        velocities.erase(next);
        next = (next + 1) % CrowdSize;
    }
}

void CreateDestroy(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        const Ecs::Entity e = crowd.world.NewEntity();
        benchmark::DoNotOptimize(crowd.world.Get<Position>(e));
        crowd.world.DelEntity(e);
    }
}

void CreateDestroyBaseline(benchmark::State& state) {
    for (auto _ : state) {
        auto position = std::make_unique<Position>();
        benchmark::DoNotOptimize(*position);
    }
}

void OneFrameRemoval(benchmark::State& state) {
    Ecs::World world;
    world.Filter<Ecs::Inc<Hit>>();
    for (auto _ : state) {
        // Raising the 10,000 hits is untimed; only their removal counts.
        state.PauseTiming();
        for (int i = 0; i < EventCount; ++i) {
            world.Get<Hit>(world.NewEntity()).amount = i;
        }
        state.ResumeTiming();
        world.DelAll<Hit>();
    }
}

void OneFrameRemovalBaseline(benchmark::State& state) {
    std::vector<std::optional<Hit>> hits(EventCount);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < EventCount; ++i) {
            hits[i] = Hit{i};
        }
        state.ResumeTiming();
        for (std::optional<Hit>& hit : hits) {
            hit.reset();
        }
        // Makes the resets count as observable writes, so the compiler cannot drop them.
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(AddRemove)->Name("Ecs/AddRemove/Component");
BENCHMARK(AddRemoveBaseline)->Name("Ecs/AddRemove/Baseline");
BENCHMARK(CreateDestroy)->Name("Ecs/CreateDestroy/Entity");
BENCHMARK(CreateDestroyBaseline)->Name("Ecs/CreateDestroy/Baseline");
BENCHMARK(OneFrameRemoval)->Name("Ecs/OneFrameRemoval/Components10k")->Unit(benchmark::kMicrosecond);
BENCHMARK(OneFrameRemovalBaseline)->Name("Ecs/OneFrameRemoval/Baseline")->Unit(benchmark::kMicrosecond);
