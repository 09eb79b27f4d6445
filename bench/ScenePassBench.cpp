// The scene's per-frame passes over a level-sized scene: 200 characters, each a root with three
// behaviours (one that updates and late-updates, two that only start) over 10 bones without any, against
// calling the same updates through a list of pointers.

#include "Figures.h"
#include "engine/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace {

// Measures what the scene adds to a frame beyond the update calls themselves. One benchmark runs
// whole runtime frames over a populated scene; the other makes the same Walker calls through a
// plain pointer list. Both use the same number of walkers, so the difference is the cost of the
// passes.
constexpr int Characters = 200;
constexpr int Bones = 10;
constexpr float Dt = 1.0f / 60;

// Does next to no work, so the cost of reaching it dominates; steps grows by two a frame.
class Walker : public Engine::Behaviour {
public:
    void Update() override { ++steps; }
    void LateUpdate() override { ++steps; }
    long steps = 0;
};

class StartsOnly : public Engine::Behaviour {
public:
    void Start() override { started = true; }
    bool started = false;
};

void Frame(benchmark::State& state) {
    Engine::Runtime runtime;
    std::vector<Walker*> walkers;
    for (int i = 0; i < Characters; ++i) {
        Engine::SceneObject& root = runtime.Scenes().CreateObject("character");
        walkers.push_back(&root.AddBehaviour<Walker>());
        root.AddBehaviour<StartsOnly>();
        root.AddBehaviour<StartsOnly>();
        // The bones form a chain ten deep, giving 2,200 objects in all, of which only the 200
        // roots carry behaviours.
        Engine::SceneObject* parent = &root;
        for (int b = 0; b < Bones; ++b) {
            parent = &runtime.Scenes().CreateObject("bone", parent);
        }
    }
    // Keeps one-time work for new behaviours out of the timed frames.
    runtime.Frame(Dt, Dt, false);
    for (auto _ : state) {
        runtime.Frame(Dt, Dt, false);
    }
    benchmark::DoNotOptimize(walkers.front()->steps);
}

void FrameBaseline(benchmark::State& state) {
    // Sized once and never grown, so the pointers collected below stay valid.
    std::vector<Walker> walkers(Characters);
    std::vector<Engine::Behaviour*> calls;
    for (Walker& walker : walkers) {
        calls.push_back(&walker);
    }
    for (auto _ : state) {
        for (Engine::Behaviour* call : calls) {
            // Hides the pointer's origin from the compiler, which could otherwise resolve the
            // virtual call and inline it.
            benchmark::DoNotOptimize(call);
            call->Update();
        }
        for (Engine::Behaviour* call : calls) {
            benchmark::DoNotOptimize(call);
            call->LateUpdate();
        }
    }
    benchmark::DoNotOptimize(walkers.front().steps);
}

} // namespace

BENCHMARK(Frame)->Name("Scene/Frame/Characters200")->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameBaseline)->Name("Scene/Frame/Baseline")->Unit(benchmark::kMicrosecond);
