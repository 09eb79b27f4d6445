// A battle frame: 50 soldiers of each team made from the shipped templates fight in the middle of a
// field before the player's door, headless. One frame is the physics step (their capsules and eye
// areas), the crowd, the animators with their blow events, and the combat steps of the pipeline
// (perception, the brain, the attack cycle, blows, damage, deaths, bodies, the door). The soldiers
// are made too tough to die, so that every measured frame is a frame of the full fight. Against the
// same field and steps with nobody on it; "frameShare" is the frame's cost on one core (the thread's
// CPU time) as a share of 16.7 ms, and "allocations" the heap allocations of a frame (the goal is none).
#include "AllocationCount.h"
#include "Figures.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/content/ContentLibrary.h"
#include "engine/display/Display.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Idents.h"
#include "game/core/GameBoot.h"
#include "game/core/GameService.h"
#include "game/core/Pipeline.h"
#include "game/core/pool/Pool.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/SceneData.h"

#include <ctime>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

namespace {

using namespace Client;
using namespace Client::Components;

class RunSystems : public Engine::Behaviour {
public:
    Ecs::Systems* systems = nullptr;
    void Update() override { systems->Run(); }
};

constexpr float Dt = 1.0f / 60;

/// The CPU time this thread has spent, so that a frame's share is its cost on one core even while
/// other work shares the machine.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
constexpr double frameBudgetMs = 1000.0 / 60;

struct Battlefield {
    Engine::Runtime runtime;
    Engine::Display display;
    GameAssets assets;
    Engine::ContentLibrary library;
    Tavrine::PoolService pools{runtime.Scenes()};
    GameService gameService;
    Ecs::World world;
    Ecs::Systems systems{world};
    SceneData* sceneData = nullptr;

    Battlefield() {
        Engine::DisplayOptions options;
        options.headless = true;
        if (!display.Open(runtime, options, SLINGSHOT_CONTENT_DIR))
            throw std::runtime_error("no headless display");
        Engine::NavMesh::Install(runtime);
        Engine::AnimationWorld& animation = Engine::AnimationWorld::Install(runtime);
        if (!animation.LoadContent(SLINGSHOT_CONTENT_DIR))
            throw std::runtime_error("no animations");
        if (Engine::Status loaded =
                GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, {&animation.Library()});
            !loaded)
            throw std::runtime_error(loaded.Err().Text());
        Engine::PhysicsWorld::Install(runtime, library.Physics());
        runtime.Scenes().Register("Battle", [this](Engine::Scene& scene) { Build(scene); });
        runtime.Scenes().LoadScene("Battle");
        Frame();
    }
    ~Battlefield() {
        runtime.Shutdown();
        display.Close();
    }

    void Build(Engine::Scene& scene) {
        Engine::SceneObject& field = scene.CreateObject("Field");
        field.SetPosition({0, -0.5f, 30});
        field.SetLayer(Idents::Layers::GroundId);
        field.AddBehaviour<Engine::Collider>().SetBox({44, 1, 72});
        field.AddBehaviour<Engine::NavGeometry>(Engine::NavGeometry::Kind::Walkable);
        Engine::SceneObject& door = runtime.Scenes().Instantiate(*library.FindTemplate("Door"));
        door.SetPosition({0, 0, -1.5f});
        door.AddBehaviour<Engine::NavGeometry>(Engine::NavGeometry::Kind::Obstacle);
        Engine::NavMesh::Of(scene).Bake({});
        sceneData = &scene.CreateObject("Game").AddBehaviour<SceneData>();
        sceneData->door = &door;
        const Ecs::Entity doorEntity = world.NewEntity();
        world.Get<Health>(doorEntity) = {1000000, 1000000};
        world.Get<Door>(doorEntity);
        gameService.doorTarget = {doorEntity, &door};
        if (Engine::Collider* collider = door.GetBehaviourInChildren<Engine::Collider>())
            gameService.colliders.emplace_back(collider, doorEntity);
        Game& game = world.Get<Game>(world.NewEntity());
        game.state = Game::State::Game;
        game.subState = 1;
        AddLevelPipeline(systems, kCombatSteps);
        systems.Inject(gameService)
            .Inject(assets.config)
            .Inject(*sceneData)
            .Inject(pools)
            .Inject(runtime.Scenes())
            .Inject(runtime.GetTime());
        if (!systems.Init().empty())
            throw std::runtime_error("combat steps not wired");
        scene.CreateObject("Systems").AddBehaviour<RunSystems>().systems = &systems;
    }

    /// `perTeam` soldiers of each team in two blocks that march on each other: swordsmen,
    /// spearmen and archers on both sides.
    void Deploy(int perTeam) {
        const char* player[] = {"Swordsman", "Spearman", "Archer"};
        const char* enemy[] = {"EnemySwordsman", "EnemySpearman", "EnemyArcher"};
        for (int i = 0; i < perTeam; ++i) {
            const float x = float(i % 10) * 1.6f - 7.2f;
            const float row = float(i / 10) * 1.6f;
            Spawn(player[i % 3], {x, 0, 6 + row}, glm::quat(1, 0, 0, 0), Idents::Team::PlayerId);
            Spawn(enemy[i % 3], {x, 0, 30 - row}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)),
                  Idents::Team::EnemyId);
        }
    }
    void Spawn(const char* kind, const glm::vec3& position, const glm::quat& rotation, std::int32_t team) {
        const Ecs::Entity e =
            Systems::GameExtension::CreateCharacter(world, gameService, assets.config, runtime.Scenes(),
                                                    *library.FindTemplate(kind), position, rotation, team);
        if (!world.IsAlive(e))
            throw std::runtime_error(std::string("no soldier from ") + kind);
        world.Get<Health>(e) = {1000000, 1000000};
    }
    void Frame() { runtime.Frame(Dt, Dt, false); }
};

void Battle(benchmark::State& state, int perTeam) {
    Battlefield field;
    field.Deploy(perTeam);
    for (int i = 0; i < 60 * 8; ++i)
        field.Frame(); // the blocks meet and fight
    double spent = 0;
    const std::uint64_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        field.Frame();
        spent += ThreadMilliseconds() - start;
    }
    const std::uint64_t allocations = Bench::AllocationCount() - allocationsBefore;
    std::int64_t fighting = 0;
    for (Ecs::Entity e : field.world.Filter<Ecs::Inc<AiAttack>>())
        fighting += field.world.Get<AiAttack>(e).state == AiAttack::State::Attack;
    Bench::SetCounter(state, "frameShare", spent / frameBudgetMs * 100, "% of a 16.7 ms frame");
    Bench::SetCounter(state, "allocations", double(allocations), "heap allocations per frame");
    Bench::SetCounter(state, "swinging", double(fighting) * double(state.iterations()),
                      "soldiers in their attack state at the end");
}

void Baseline(benchmark::State& state) {
    Battle(state, 0);
}
void Soldiers100(benchmark::State& state) {
    Battle(state, 50);
}

} // namespace

BENCHMARK(Baseline)->Name("Battle/Frame/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(Soldiers100)->Name("Battle/Frame/Soldiers100")->Unit(benchmark::kMicrosecond);
