// A level frame with stones and arrows in flight: the physics step, the flight and hit systems,
// the trails and their clean-up, against the same frame with nothing in flight.
#include "Figures.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/core/GameBoot.h"
#include "game/core/GameService.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/systems/slingshot/ArrowRemoveSystem.h"
#include "game/systems/slingshot/ArrowSystem.h"
#include "game/systems/slingshot/ProjectileStoneSystem.h"
#include "game/views/ProjectileStone.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"

#include <chrono>
#include <memory>

namespace {

using namespace Client;
using namespace Client::Components;

// Ties the ECS to the engine's frame: as a behaviour in the scene it gets Update from the runtime
// and runs the systems there. The pointer is not checked, so it must be set before the first
// Update.
class RunSystems : public Engine::Behaviour {
public:
    Ecs::Systems* systems = nullptr;
    void Update() override { systems->Run(); }
};

/// A level with ground, the game's slingshot content and the flight systems.
struct FlightLevel {
    GameAssets assets;
    Engine::ContentLibrary library;
    // Declaration order matters: pools and trails are constructed from this runtime's scenes, and
    // systems from world, so each must come after what it uses.
    Engine::Runtime runtime;
    Tavrine::PoolService pools{runtime.Scenes()};
    Tavrine::TrailService trails{runtime.Scenes()};
    GameService gameService;
    Ecs::World world;
    Ecs::Systems systems{world};
    // Null until the "Level" builder has run, as is view.
    SceneData* sceneData = nullptr;
    SlingshotView* view = nullptr;

    FlightLevel() {
        // Loading comes first because the physics settings and the templates used below are read
        // from the library it fills.
        if (Engine::Status loaded = GameBoot::LoadContent(SLINGSHOT_CONTENT_DIR, assets, library, {});
            !loaded)
            throw std::runtime_error(loaded.Err().Text());
        // Must precede LoadScene, since the scene builder asks for the scene's physics world.
        Engine::PhysicsWorld::Install(runtime, library.Physics());
        runtime.Scenes().Register("Level", [this](Engine::Scene& scene) {
            Engine::SceneObject& ground = scene.CreateObject("Ground");
            // The box is 1 high and centred at -0.5, which puts its top at y 0.
            ground.SetPosition({0, -0.5f, 30});
            ground.AddBehaviour<Engine::Collider>().SetBox({200, 1, 200});
            // Neither the child lookup nor the behaviour lookup is checked, so the "LevelCamera"
            // template must contain a "Slingshot" child with a SlingshotView.
            view = runtime.Scenes()
                       .Instantiate(*library.FindTemplate("LevelCamera"))
                       .Find("Slingshot")
                       ->GetBehaviour<SlingshotView>();
            sceneData = &scene.CreateObject("Game").AddBehaviour<SceneData>();
            sceneData->projectileTrailPrefab = library.FindTemplate("StoneTrail");
            systems.Add<ArrowSystem>().Add<ArrowRemoveSystem>().Add<ProjectileStoneSystem>();
            // The injected objects have to be in place before Init, whose non-empty result is
            // treated as failed wiring.
            systems.Inject(assets.config)
                .Inject(gameService)
                .Inject(*sceneData)
                .Inject(pools)
                .Inject(trails)
                .Inject(library)
                .Inject(runtime.GetTime())
                .Inject(Engine::PhysicsWorld::Of(scene));
            if (!systems.Init().empty())
                throw std::runtime_error("flight systems not wired");
            // Added last, so the systems are already initialised when the first Update reaches
            // them. The behaviour only borrows the pointer; FlightLevel owns the systems.
            scene.CreateObject("Systems").AddBehaviour<RunSystems>().systems = &systems;
        });
        runtime.Scenes().LoadScene("Level");
        Frame();
    }
    // Members are destroyed in reverse order, so systems and world would go before runtime, while
    // the scene's RunSystems still points at systems. Shutting down here happens while they all
    // still exist.
    ~FlightLevel() { runtime.Shutdown(); }

    void Frame() { runtime.Frame(1.f / 60, 1.f / 60, false); }

    /// Keeps `stones` stones and `arrows` arrows in flight, high over the field, each of them
    /// relaunched where the last one went.
    void KeepInFlight(std::size_t stones, std::size_t arrows, int serial) {
        // Tops up only what is missing: with 15 wanted and 13 left, two are launched. The loop
        // ends because each pass adds a component, which raises the count.
        while (world.Count<ProjectileStone>() < stones) {
            Engine::SceneObject& object = pools.projectile.Instantiate(*library.FindTemplate("Stone"));
            // Spreads launches over 20 places, x from -10 to 9, before starting over: serial 0
            // gives -10, 19 gives 9, 20 gives -10 again.
            object.SetPosition({float(serial++ % 20) - 10, 3, 0});
            auto* stone = object.GetBehaviour<View::ProjectileStone>();
            stone->Launch({0, 45, 20}, {1, 2, 3});
            // This is the ECS component, not the View class of the same name. It refers to the
            // pooled object through view, so one stone is an entity plus a scene object.
            ProjectileStone& flying = world.Get<ProjectileStone>(world.NewEntity());
            flying.view = stone;
            flying.damage = 10;
        }
        while (world.Count<Arrow>() < arrows)
            world.Get<Arrow>(world.NewEntity())
                .Init({float(serial++ % 20) - 10, 3, 0}, {0, 45, 20}, Idents::Team::PlayerId,
                      &view->arrowConfig);
    }
};

constexpr double frameBudgetMs = 1000.0 / 60;

// Shared by both benchmarks, so they differ only in the number of projectiles. With zero counts
// KeepInFlight launches nothing, and the ratio to the baseline shows what the flight adds.
void Flight(benchmark::State& state, std::size_t stones, std::size_t arrows) {
    FlightLevel level;
    int serial = 0;
    level.KeepInFlight(stones, arrows, serial);
    for (int i = 0; i < 30; ++i)
        level.Frame(); // warm: trails made, pools filled
    double spent = 0;
    for (auto _ : state) {
        level.KeepInFlight(stones, arrows, serial);
        // The stopwatch covers the frame alone. Relaunching stays inside the library's timed
        // iteration, so it counts towards the printed time but not towards frameShare. This clock
        // also measures elapsed time, not CPU time.
        const auto start = std::chrono::steady_clock::now();
        level.Frame();
        spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // A percentage of the frame budget: 0.5 ms spent adds 0.5 / 16.67 * 100, or about 3. The sum
    // covers the whole loop and is not divided by the iterations here.
    Bench::SetCounter(state, "frameShare", spent / frameBudgetMs * 100, "% of a 16.7 ms frame");
}

void Baseline(benchmark::State& state) {
    Flight(state, 0, 0);
}
void Projectiles30(benchmark::State& state) {
    Flight(state, 15, 15);
}

} // namespace

// Both names share the group "Slingshot/Flight", which is how the runner pairs the loaded frame
// with this empty one.
BENCHMARK(Baseline)->Name("Slingshot/Flight/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(Projectiles30)->Name("Slingshot/Flight/Stones15Arrows15")->Unit(benchmark::kMicrosecond);
