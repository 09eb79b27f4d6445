// Navigation in a loaded level: the crowd update with 100, 300 and 1,000 agents walking to random
// points, and the bake of the largest level. Ratios are shares of a 16.7 ms frame (the baseline
// "Platform/Frame/Baseline" in PhysicsBench.cpp). The goal figure is one frame of play: 300 agents,
// 300 bodies, 1,000 queries, which should stay under 4 ms on one core (a ratio under 0.24).

#include "Figures.h"
#include "PhysicsLevel.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

#include <array>
#include <vector>

namespace {

using namespace Bench;

glm::vec3 RandomOnMesh(Engine::NavMesh& mesh, Engine::Random& random) {
    for (;;) {
        glm::vec3 p;
        if (mesh.SamplePosition({random.Range(-28.f, 28.f), 0, random.Range(-28.f, 28.f)}, 1, p))
            return p;
    }
}

/// Agents walking between random points of the arena; a new destination when one arrives.
struct Crowd {
    std::vector<Engine::NavAgent*> agents;

    Crowd(PhysicsLevel& level, Engine::Random& random, int count) {
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject& o = level.runtime.Scenes().CreateObject("agent");
            o.SetPosition(RandomOnMesh(level.Nav(), random));
            Engine::NavAgent& agent = o.AddBehaviour<Engine::NavAgent>();
            agent.SetRadius(0.35f);
            agent.SetStoppingDistance(0.5f);
            agent.SetDestination(RandomOnMesh(level.Nav(), random));
            agents.push_back(&agent);
        }
    }
    void Redirect(PhysicsLevel& level, Engine::Random& random) {
        for (Engine::NavAgent* agent : agents)
            if (!agent->PathPending() && agent->RemainingDistance() < 1)
                agent->SetDestination(RandomOnMesh(level.Nav(), random));
    }
};

void CrowdUpdate(benchmark::State& state, int count) {
    PhysicsLevel level;
    Engine::Random random(5);
    Crowd crowd(level, random, count);
    Engine::NavMesh& mesh = level.Nav();
    for (int warm = 0; warm < 30; ++warm)
        mesh.Update(1.f / 60);
    int frames = 0;
    const double started = CpuSeconds();
    double paused = 0;
    for (auto _ : state) {
        mesh.Update(1.f / 60);
        if (++frames % 30 == 0) {
            state.PauseTiming();
            const double pausedAt = CpuSeconds();
            crowd.Redirect(level, random);
            paused += CpuSeconds() - pausedAt;
            state.ResumeTiming();
        }
    }
    SetCounter(state, "us/agent", (CpuSeconds() - started - paused) * 1e6 / count, "us per agent");
}

void Bake(benchmark::State& state) {
    PhysicsLevel level;
    const Engine::NavBakeSettings settings = level.Nav().Settings();
    for (auto _ : state)
        benchmark::DoNotOptimize(level.Nav().Bake(settings));
    SetCounter(state, "polygons", level.Nav().PolygonCount() * double(state.iterations()), "polygons");
}

void GoalFrame(benchmark::State& state) {
    PhysicsLevel level;
    Engine::Random random(9);
    Crowd crowd(level, random, 300);
    std::vector<Engine::SceneObject*> bodies;
    for (int i = 0; i < 300; ++i) {
        Engine::SceneObject& o = level.runtime.Scenes().CreateObject(i < 100 ? "stone" : "bone");
        o.SetLayer(8);
        o.SetPosition({random.Range(-28.f, 28.f), random.Range(1.f, 6.f), random.Range(-28.f, 28.f)});
        o.AddBehaviour<Engine::Collider>().SetSphere(0.25f);
        Engine::Rigidbody& body = o.AddBehaviour<Engine::Rigidbody>();
        body.SetKinematic(i >= 200); // a third of them rag-doll bones held kinematic in the sling
        bodies.push_back(&o);
    }
    Engine::PhysicsWorld& world = level.Physics();
    Engine::NavMesh& mesh = level.Nav();
    std::array<Engine::Collider*, 16> buffer{};
    int frames = 0;
    for (auto _ : state) {
        world.Step(0.02f); // 50 steps a second against 60 frames: at most one step a frame
        mesh.Update(1.f / 60);
        for (int q = 0; q < 500; ++q) {
            const glm::vec3 from(random.Range(-28.f, 28.f), 1, random.Range(-28.f, 28.f));
            Engine::RaycastHit hit;
            benchmark::DoNotOptimize(
                world.LineCast(from, from + glm::vec3(3, -0.1f, 3), Engine::allLayers, hit));
            benchmark::DoNotOptimize(world.OverlapSphere(from, 2, Engine::allLayers, buffer));
        }
        if (++frames % 60 == 0) {
            state.PauseTiming();
            crowd.Redirect(level, random);
            for (int i = 0; i < 200; ++i) // the stones are thrown again: every body stays awake
                bodies[i]->GetBehaviour<Engine::Rigidbody>()->SetVelocity({random.Range(-4.f, 4.f), 6, 0});
            state.ResumeTiming();
        }
    }
}

BENCHMARK_CAPTURE(CrowdUpdate, 100, 100)
    ->Name("Platform/Frame/CrowdUpdate100")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CrowdUpdate, 300, 300)
    ->Name("Platform/Frame/CrowdUpdate300")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CrowdUpdate, 1000, 1000)
    ->Name("Platform/Frame/CrowdUpdate1000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Bake)->Name("Platform/Frame/NavBakeLargestLevel")->Unit(benchmark::kMillisecond);
BENCHMARK(GoalFrame)->Name("Platform/Frame/Goal300Agents300Bodies1000Queries")->Unit(benchmark::kMillisecond);

} // namespace
