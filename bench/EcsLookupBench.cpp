// Asking a world for its filters, as every system of a game does in every frame it runs: 100 signatures
// over 50 component types in a world that holds 100 filters, each asked once per frame, against reading
// the same filters through pointers kept from the first frame.

#include "BenchComponents.h"
#include "Figures.h"
#include "ecs/World.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

using namespace Bench;

constexpr std::size_t Signatures = 100;
constexpr int Characters = 1000;

template <std::size_t N> struct Marker { int value = 0; };

/// Signature N: one marker alone, or a marker with Position and without Hit.
template <std::size_t N> Ecs::Filter& Ask(Ecs::World& world) {
    if constexpr (N % 2 == 0) {
        return world.Filter<Ecs::Inc<Marker<N / 2>>>();
    } else {
        return world.Filter<Ecs::Inc<Marker<N / 2>, Position>, Ecs::Exc<Hit>>();
    }
}

struct Game {
    Game() {
        for (int i = 0; i < Characters; ++i) {
            const Ecs::Entity e = world.NewEntity();
            world.Get<Position>(e);
            Mark(e, i, std::make_index_sequence<Signatures / 2>{});
        }
    }
    template <std::size_t... N> void Mark(Ecs::Entity e, int i, std::index_sequence<N...>) {
        ((i % (N + 2) == 0 ? void(world.Get<Marker<N>>(e)) : void()), ...);
    }
    /// The members of every filter, each filter asked for by its signature.
    template <std::size_t... N> std::size_t AskAll(std::index_sequence<N...>) {
        return (Ask<N>(world).Count() + ...);
    }
    Ecs::World world;
};

void AskEveryFrame(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.AskAll(std::make_index_sequence<Signatures>{}));
    }
}

void KeptBaseline(benchmark::State& state) {
    Game game;
    std::array<Ecs::Filter*, Signatures> kept{};
    [&]<std::size_t... N>(std::index_sequence<N...>) {
        ((kept[N] = &Ask<N>(game.world)), ...);
    }
    (std::make_index_sequence<Signatures>{});
    for (auto _ : state) {
        std::size_t members = 0;
        for (Ecs::Filter* filter : kept) {
            benchmark::DoNotOptimize(filter);
            members += filter->Count();
        }
        benchmark::DoNotOptimize(members);
    }
}

} // namespace

BENCHMARK(AskEveryFrame)->Name("Ecs/Lookup/Filters100")->Unit(benchmark::kMicrosecond);
BENCHMARK(KeptBaseline)->Name("Ecs/Lookup/Baseline")->Unit(benchmark::kMicrosecond);
