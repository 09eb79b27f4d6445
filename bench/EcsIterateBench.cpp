// Walking 100,000 entities through filters of 1, 2 and 3 components, each against the same work done
// by a plain scalar loop over arrays of the same records. The forms per filter: the range loop with
// `World::Get` over the filter as `World::Filter` returns it, as systems write it (Loop), `Filter::Each`
// (Each), and, with 2 and 3 components, the range loop over a filter kept as `Ecs::Filter&`, whose
// `Get`s check the entity (KeptLoop). The baseline is kept scalar (no auto-vectorisation), as a
// system's work per entity rarely vectorises.

#include "BenchComponents.h"
#include "Figures.h"
#include "ecs/World.h"

#include <vector>

namespace {

using namespace Bench;

// Compares ways of reaching the same records, with the arithmetic held constant: every variant of
// a size calls the same `Move1`, `Move2` or `Move3`. All entities carry all three components, so
// each filter visits the full 100,000 and the sizes differ only in the components fetched and the
// work done on them. Every benchmark builds its own `Crowd` or `Arrays` before timing starts, and
// its filter is requested once, outside the loop.
constexpr int EntityCount = 100000;
constexpr float Dt = 1.0f / 60;

struct Crowd {
    Crowd() {
        for (int i = 0; i < EntityCount; ++i) {
            const Ecs::Entity e = world.NewEntity();
            world.Get<Position>(e).x = float(i);
            world.Get<Velocity>(e);
            world.Get<Damping>(e);
        }
    }
    // Gives the world the entity count up front.
    Ecs::World world{{.entities = EntityCount}};
};

struct Arrays {
    // Index i across the three arrays stands for one entity. The `= std::vector<...>(n)` form is
    // needed because a default member initializer cannot use plain parentheses.
    std::vector<Position> positions = std::vector<Position>(EntityCount);
    std::vector<Velocity> velocities = std::vector<Velocity>(EntityCount);
    std::vector<Damping> dampings = std::vector<Damping>(EntityCount);
};

void Move1(Position& p) {
    p.x += Dt;
}

void Move2(Position& p, const Velocity& v) {
    p.x += v.x * Dt;
    p.y += v.y * Dt;
    p.z += v.z * Dt;
}

void Move3(Position& p, Velocity& v, const Damping& d) {
    // Damping comes first, so the step uses the reduced velocity: a velocity of 1 becomes 0.999
    // and moves x by 0.999 / 60, about 0.01665. Velocities are not restored between iterations, so
    // after 100 of them about 0.905 is left; the values change but the amount of work does not.
    v.x *= d.factor;
    v.y *= d.factor;
    v.z *= d.factor;
    Move2(p, v);
}

/// The range loop over a filter kept as `Ecs::Filter&`, calling `move` with the components C.
template <class... C, class Move> void LoopOverKeptFilter(benchmark::State& state, Move move) {
    Crowd crowd;
    Ecs::World& world = crowd.world;
    // Naming the type `Ecs::Filter&` drops the component list from the static type, which is what
    // sets this form apart from the `auto` loops.
    Ecs::Filter& filter = world.Filter<Ecs::Inc<C...>>();
    for (auto _ : state) {
        for (const Ecs::Entity e : filter) {
            // Expands to one `Get` per component: with Position and Velocity it is
            // `move(world.Get<Position>(e), world.Get<Velocity>(e))`. The order in which the
            // arguments are evaluated is unspecified, which does not matter as every entity
            // already has them.
            move(world.Get<C>(e)...);
        }
        benchmark::ClobberMemory();
    }
}

void Iterate1Filter(benchmark::State& state) {
    Crowd crowd;
    Ecs::World& world = crowd.world;
    // `auto` keeps the exact type that `World::Filter` returns. Writing `Ecs::Filter&` here would
    // measure the kept form instead.
    auto filter = world.Filter<Ecs::Inc<Position>>();
    for (auto _ : state) {
        for (const Ecs::Entity e : filter) {
            Move1(world.Get<Position>(e));
        }
        // Forces the writes to be treated as seen, so that no iteration's work is optimised away
        // or merged with the next.
        benchmark::ClobberMemory();
    }
}

void Iterate1Each(benchmark::State& state) {
    Crowd crowd;
    Ecs::Filter& filter = crowd.world.Filter<Ecs::Inc<Position>>();
    for (auto _ : state) {
        // `Each` hands the component references to the lambda, so the body makes no `World::Get`
        // calls.
        filter.Each<Position>([](Ecs::Entity, Position& p) { Move1(p); });
        benchmark::ClobberMemory();
    }
}

// The attribute covers this function only, so each baseline has to carry it. Without it the
// compiler could process several records per instruction, and the ratio would measure vectorising
// rather than the cost of the filter.
[[gnu::optimize("no-tree-vectorize")]] void Iterate1Baseline(benchmark::State& state) {
    Arrays arrays;
    for (auto _ : state) {
        for (int i = 0; i < EntityCount; ++i) {
            Move1(arrays.positions[i]);
        }
        benchmark::ClobberMemory();
    }
}

void Iterate2Filter(benchmark::State& state) {
    Crowd crowd;
    Ecs::World& world = crowd.world;
    auto filter = world.Filter<Ecs::Inc<Position, Velocity>>();
    for (auto _ : state) {
        for (const Ecs::Entity e : filter) {
            Move2(world.Get<Position>(e), world.Get<Velocity>(e));
        }
        benchmark::ClobberMemory();
    }
}

void Iterate2Each(benchmark::State& state) {
    Crowd crowd;
    Ecs::Filter& filter = crowd.world.Filter<Ecs::Inc<Position, Velocity>>();
    for (auto _ : state) {
        // Velocity is taken by non-const reference although `Move2` only reads it.
        filter.Each<Position, Velocity>([](Ecs::Entity, Position& p, Velocity& v) { Move2(p, v); });
        benchmark::ClobberMemory();
    }
}

void Iterate2Kept(benchmark::State& state) {
    LoopOverKeptFilter<Position, Velocity>(state, [](Position& p, Velocity& v) { Move2(p, v); });
}

[[gnu::optimize("no-tree-vectorize")]] void Iterate2Baseline(benchmark::State& state) {
    Arrays arrays;
    for (auto _ : state) {
        for (int i = 0; i < EntityCount; ++i) {
            Move2(arrays.positions[i], arrays.velocities[i]);
        }
        benchmark::ClobberMemory();
    }
}

void Iterate3Filter(benchmark::State& state) {
    Crowd crowd;
    Ecs::World& world = crowd.world;
    auto filter = world.Filter<Ecs::Inc<Position, Velocity, Damping>>();
    for (auto _ : state) {
        for (const Ecs::Entity e : filter) {
            Move3(world.Get<Position>(e), world.Get<Velocity>(e), world.Get<Damping>(e));
        }
        benchmark::ClobberMemory();
    }
}

void Iterate3Each(benchmark::State& state) {
    Crowd crowd;
    Ecs::Filter& filter = crowd.world.Filter<Ecs::Inc<Position, Velocity, Damping>>();
    for (auto _ : state) {
        filter.Each<Position, Velocity, Damping>(
            [](Ecs::Entity, Position& p, Velocity& v, Damping& d) { Move3(p, v, d); });
        benchmark::ClobberMemory();
    }
}

void Iterate3Kept(benchmark::State& state) {
    LoopOverKeptFilter<Position, Velocity, Damping>(
        state, [](Position& p, Velocity& v, Damping& d) { Move3(p, v, d); });
}

// Walks three arrays in step, reading the records in index order with no entity lookup.
[[gnu::optimize("no-tree-vectorize")]] void Iterate3Baseline(benchmark::State& state) {
    Arrays arrays;
    for (auto _ : state) {
        for (int i = 0; i < EntityCount; ++i) {
            Move3(arrays.positions[i], arrays.velocities[i], arrays.dampings[i]);
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

// One iteration is a whole walk, so a figure of 200 µs means 2 ns per entity. The part of the name
// before the last slash picks the baseline, so a new variant must keep its group's prefix.
BENCHMARK(Iterate1Filter)->Name("Ecs/Iterate1/Loop100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate1Each)->Name("Ecs/Iterate1/Each100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate1Baseline)->Name("Ecs/Iterate1/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate2Filter)->Name("Ecs/Iterate2/Loop100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate2Each)->Name("Ecs/Iterate2/Each100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate2Kept)->Name("Ecs/Iterate2/KeptLoop100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate2Baseline)->Name("Ecs/Iterate2/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate3Filter)->Name("Ecs/Iterate3/Loop100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate3Each)->Name("Ecs/Iterate3/Each100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate3Kept)->Name("Ecs/Iterate3/KeptLoop100k")->Unit(benchmark::kMicrosecond);
BENCHMARK(Iterate3Baseline)->Name("Ecs/Iterate3/Baseline")->Unit(benchmark::kMicrosecond);
