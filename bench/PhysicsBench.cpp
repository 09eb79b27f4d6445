// The physics of a loaded level: 10,000 line casts, 10,000 sphere overlaps, one step with 300
// dynamic and 200 kinematic bodies, and one step of a battle (soldiers with eye areas and rag-dolls,
// pooled stones). Every figure's ratio is its share of a 16.7 ms frame (the
// baseline "Platform/Frame/Baseline" spins for one frame of CPU time); "ns/cast" and "ns/overlap" are per
// operation.

#include "AllocationCount.h"
#include "Figures.h"
#include "PhysicsLevel.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace Bench;

// Times queries and simulation steps in a loaded arena and gives them a one-frame spin to be
// compared with. All but the baseline build their own PhysicsLevel and fill it from a fixed seed,
// so a run repeats the same layout. The two query benchmarks share the AddCharacters crowd and
// draw their inputs before the loop; the two step benchmarks warm the world up first, then move
// bodies between steps. Clock and allocation readings start after that set-up, so it must stay
// above them.
constexpr int queries = 10000;

/// 300 characters standing on the arena (kinematic capsules), as in play.
void AddCharacters(PhysicsLevel& level, Engine::Random& random) {
    for (int i = 0; i < 300; ++i) {
        Engine::SceneObject& o = level.runtime.Scenes().CreateObject("character");
        // Alternates layers 10 and 11, 150 characters each; Overlaps masks for exactly these two,
        // so a change here must be made there too.
        o.SetLayer(10 + i % 2);
        o.SetPosition({random.Range(-28.f, 28.f), 0, random.Range(-28.f, 28.f)});
        Engine::Collider& c = o.AddBehaviour<Engine::Collider>();
        c.SetCapsule(0.35f, 1.8f);
        // The object's origin is at the feet, so the capsule's centre is raised by half of its 1.8
        // m height.
        c.SetCenter({0, 0.9f, 0});
        o.AddBehaviour<Engine::Rigidbody>().SetKinematic(true);
    }
    // One frame runs before any query, so work done once for new objects stays out of the callers'
    // figures.
    level.runtime.Frame(0.02f, 0.02f, false);
}

glm::vec3 RandomPoint(Engine::Random& random, float yMin, float yMax) {
    return {random.Range(-30.f, 30.f), random.Range(yMin, yMax), random.Range(-30.f, 30.f)};
}

// Spins on the thread's CPU clock instead of sleeping: a sleep would use almost no CPU time, and
// the ratios are taken from CPU time.
void FrameBaseline(benchmark::State& state) {
    for (auto _ : state) {
        const double until = CpuSeconds() + frameSeconds;
        while (CpuSeconds() < until) {
        }
    }
}

// Casts the same prepared lines in every iteration, so drawing random numbers and computing sines
// is not timed. The characters take their numbers from the generator first; changing their count
// or order also changes the lines.
void LineCasts(benchmark::State& state) {
    PhysicsLevel level;
    Engine::Random random(7);
    AddCharacters(level, random);
    std::vector<std::pair<glm::vec3, glm::vec3>> lines;
    for (int i = 0; i < queries; ++i) {
        const glm::vec3 from = RandomPoint(random, 0.3f, 2.5f);
        const float angle = random.Range(0.f, 6.2832f), length = random.Range(20.f, 40.f);
        // The direction is practically of unit length, and the line sinks 0.05 m for each metre:
        // one of length 30 starting at height 1 ends at height -0.5. Lines near the edge can end
        // outside the arena.
        lines.emplace_back(from, from + glm::vec3(std::cos(angle), -0.05f, std::sin(angle)) * length);
    }
    Engine::PhysicsWorld& world = level.Physics();
    const auto before = AllocationCount();
    const double started = CpuSeconds();
    int hits = 0;
    for (auto _ : state)
        for (const auto& [from, to] : lines) {
            Engine::RaycastHit hit;
            hits += world.LineCast(from, to, Engine::allLayers, hit);
        }
    // Keeps the sum observable, so the compiler cannot drop the casts as unused work.
    benchmark::DoNotOptimize(hits);
    // The elapsed time covers all iterations, and only the queries of one pass are divided out
    // here: 10 passes of 2.5 ms each give 2,500, not 250. The two counters below are totals over
    // the run in the same way.
    SetCounter(state, "ns/cast", (CpuSeconds() - started) * 1e9 / queries, "ns per line cast");
    SetCounter(state, "allocations/query", double(AllocationCount() - before) / queries, "per query");
    SetCounter(state, "hits", double(hits) / queries, "per query");
}

// Follows the pattern of LineCasts, with centres between heights 0 and 2 among the standing
// characters. The mask leaves out other layers, so colliders on those do not add to the count.
void Overlaps(benchmark::State& state) {
    PhysicsLevel level;
    Engine::Random random(11);
    AddCharacters(level, random);
    std::vector<glm::vec3> centers;
    for (int i = 0; i < queries; ++i)
        centers.push_back(RandomPoint(random, 0, 2));
    Engine::PhysicsWorld& world = level.Physics();
    // One fixed buffer is reused by all the overlaps, so the caller's side adds nothing to
    // allocations/query.
    std::array<Engine::Collider*, 16> buffer{};
    const auto before = AllocationCount();
    const double started = CpuSeconds();
    int found = 0;
    for (auto _ : state)
        for (const glm::vec3& c : centers)
            found += world.OverlapSphere(c, 2, Engine::LayerBit(10) | Engine::LayerBit(11), buffer);
    benchmark::DoNotOptimize(found);
    SetCounter(state, "ns/overlap", (CpuSeconds() - started) * 1e9 / queries, "ns per overlap");
    SetCounter(state, "allocations/query", double(AllocationCount() - before) / queries, "per query");
    SetCounter(state, "found", double(found) / queries, "per query");
}

// Measures a step in which nothing is allowed to settle: the walkers are moved before each timed
// step, and the stones are thrown again at intervals with the timer paused. Moving the walkers is
// part of the timed work.
void Step(benchmark::State& state) {
    PhysicsLevel level;
    Engine::Random random(3);
    std::vector<Engine::SceneObject*> dynamic, kinematic;
    for (int i = 0; i < 300; ++i) {
        Engine::SceneObject& o = level.runtime.Scenes().CreateObject("stone");
        o.SetLayer(8);
        o.SetPosition(RandomPoint(random, 1, 8));
        o.AddBehaviour<Engine::Collider>().SetSphere(0.3f);
        o.AddBehaviour<Engine::Rigidbody>();
        dynamic.push_back(&o);
    }
    for (int i = 0; i < 200; ++i) {
        Engine::SceneObject& o = level.runtime.Scenes().CreateObject("walker");
        o.SetLayer(8);
        // The capsule has no centre offset here, so the object itself sits at half height, unlike
        // in AddCharacters.
        o.SetPosition(RandomPoint(random, 0.9f, 0.9f));
        o.AddBehaviour<Engine::Collider>().SetCapsule(0.35f, 1.8f);
        o.AddBehaviour<Engine::Rigidbody>().SetKinematic(true);
        kinematic.push_back(&o);
    }
    Engine::PhysicsWorld& world = level.Physics();
    // 100 steps of 0.02 s let the stones fall for two simulated seconds, so the timed steps do not
    // begin with all of them in the air. Allocations made meanwhile are not counted, as the
    // counter is read afterwards.
    for (int warm = 0; warm < 100; ++warm)
        world.Step(0.02f);
    const auto before = AllocationCount();
    int steps = 0;
    float t = 0;
    for (auto _ : state) {
        // Every kinematic body walks; the dynamic ones are thrown again each second, so all stay awake.
        if (++steps % 50 == 0) {
            state.PauseTiming();
            for (Engine::SceneObject* o : dynamic) {
                o->SetPosition(RandomPoint(random, 2, 8));
                o->GetBehaviour<Engine::Rigidbody>()->SetVelocity(
                    {random.Range(-3.f, 3.f), 0, random.Range(-3.f, 3.f)});
            }
            state.ResumeTiming();
        }
        t += 0.02f;
        for (std::size_t i = 0; i < kinematic.size(); ++i) {
            const glm::vec3 p = kinematic[i]->Position();
            // 0.05 m in 0.02 s is 2.5 m/s. The heading turns one radian a second, which makes a
            // circle of about 2.5 m radius, and adding the index gives the walkers different
            // headings.
            kinematic[i]->SetPosition(p + glm::vec3(std::cos(t + i), 0, std::sin(t + i)) * 0.05f);
        }
        world.Step(0.02f);
    }
    SetCounter(state, "allocations/step", double(AllocationCount() - before), "per step");
}

/// A battle's physics: a dozen soldiers walking (kinematic capsules on the two sides' layers, each
/// with its eye area, a trigger, and a rag-doll of eleven bones that rides its animation, kinematic
/// and colliding with nothing), and four stones from the sling's pool, each loaded, launched into
/// the field and loaded again every second.
void Battle(benchmark::State& state) {
    PhysicsLevel level;
    Engine::Random random(5);
    Engine::SceneManager& scenes = level.runtime.Scenes();
    std::vector<Engine::SceneObject*> soldiers, bones;
    for (int i = 0; i < 12; ++i) {
        // Six soldiers a side: even indices get body layer 11 with eye layer 14, odd ones 10 with
        // 15.
        const bool enemy = i % 2 == 0;
        Engine::SceneObject& soldier = scenes.CreateObject("soldier");
        soldier.SetLayer(enemy ? 11 : 10);
        soldier.SetPosition(RandomPoint(random, 0, 0));
        Engine::Collider& capsule = soldier.AddBehaviour<Engine::Collider>();
        capsule.SetCapsule(0.35f, 1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        soldier.AddBehaviour<Engine::Rigidbody>().SetKinematic(true);
        Engine::SceneObject& eye = scenes.CreateObject("eye", &soldier);
        eye.SetLayer(enemy ? 14 : 15);
        Engine::Collider& area = eye.AddBehaviour<Engine::Collider>();
        area.SetBox({6, 2, 6});
        area.SetTrigger(true);
        // Each bone becomes the parent of the next, so the eleven form one chain and moving the
        // soldier carries them all. The first sits 1 m up and the others 0.12 m apart, which puts
        // the last at 2.2 m.
        Engine::SceneObject* parent = &soldier;
        Engine::Rigidbody* parentBody = nullptr;
        for (int b = 0; b < 11; ++b) {
            Engine::SceneObject& bone = scenes.CreateObject("bone", parent);
            bone.SetLayer(8);
            bone.SetLocalPosition({0, b == 0 ? 1 : 0.12f, 0});
            Engine::Collider& c = bone.AddBehaviour<Engine::Collider>();
            c.SetCapsule(0.06f, 0.2f);
            c.SetCenter({0, 0.06f, 0});
            Engine::Rigidbody& body = bone.AddBehaviour<Engine::Rigidbody>();
            body.SetKinematic(true);
            body.SetDetectCollisions(false);
            // The first bone has no body before it and gets no joint, which leaves ten joints a
            // soldier.
            if (parentBody)
                bone.AddBehaviour<Engine::Joint>().SetConnectedBody(parentBody);
            parentBody = &body;
            parent = &bone;
            bones.push_back(&bone);
        }
        soldiers.push_back(&soldier);
    }
    std::vector<Engine::Rigidbody*> stones;
    for (int i = 0; i < 4; ++i) {
        Engine::SceneObject& stone = scenes.CreateObject("stone");
        stone.SetLayer(9);
        stone.AddBehaviour<Engine::Collider>().SetSphere(0.25f);
        stones.push_back(&stone.AddBehaviour<Engine::Rigidbody>());
    }
    Engine::PhysicsWorld& world = level.Physics();
    int steps = 0;
    float t = 0;
    // Shared by the warm-up and the timed loop, so the stones' cycle and the walk carry on without
    // a jump. All the posing happens before the world steps, and is timed with it.
    auto step = [&] {
        ++steps;
        t += 0.02f;
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            const glm::vec3 p = soldiers[i]->Position();
            soldiers[i]->SetPosition(p + glm::vec3(std::cos(t + i), 0, std::sin(t + i)) * 0.05f);
        }
        // Swings each bone by up to 0.3 rad about its own x axis, so every bone's pose changes
        // from step to step.
        for (std::size_t i = 0; i < bones.size(); ++i)
            bones[i]->SetLocalRotation(glm::angleAxis(0.3f * std::sin(4 * t + i), glm::vec3(1, 0, 0)));
        for (std::size_t i = 0; i < stones.size(); ++i) {
            Engine::Rigidbody& stone = *stones[i];
            // The offset of 12 steps spreads the stones over the 50-step second. Stone 0 loads
            // when steps % 50 is 0, stone 1 at 38, stone 2 at 26 and stone 3 at 14, so no two load
            // or launch in the same step. Each is held for 10 steps and free for 40.
            const int phase = (steps + int(i) * 12) % 50;
            if (phase == 0) { // loaded into the sling
                stone.SetKinematic(true);
                stone.SetDetectCollisions(false);
                stone.Object().SetPosition({0, 1.5f, -28});
            } else if (phase == 10) { // launched into the field
                stone.SetKinematic(false);
                stone.SetDetectCollisions(true);
                stone.SetVelocity({random.Range(-4.f, 4.f), 6, random.Range(18.f, 24.f)});
            }
        }
        world.Step(0.02f);
    };
    // Two full cycles: each stone has been loaded and launched twice before allocations are
    // counted.
    for (int warm = 0; warm < 100; ++warm)
        step();
    const auto before = AllocationCount();
    for (auto _ : state)
        step();
    SetCounter(state, "allocations/step", double(AllocationCount() - before), "per step");
}

BENCHMARK(FrameBaseline)->Name("Platform/Frame/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(LineCasts)->Name("Platform/Frame/LineCasts10k")->Unit(benchmark::kMillisecond);
BENCHMARK(Overlaps)->Name("Platform/Frame/SphereOverlaps10k")->Unit(benchmark::kMillisecond);
BENCHMARK(Step)->Name("Platform/Frame/PhysicsStep300Dynamic200Kinematic")->Unit(benchmark::kMillisecond);
BENCHMARK(Battle)->Name("Platform/Frame/PhysicsStepBattle12Soldiers4Stones")->Unit(benchmark::kMillisecond);

} // namespace
