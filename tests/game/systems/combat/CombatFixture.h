#pragma once

#include "ecs/PipelineReady.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Template.h"
#include "game/components/Character.h"
#include "game/components/Game.h"
#include "game/core/GameService.h"
#include "game/core/Pipeline.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/CharacterAnim.h"
#include "game/views/CharacterView.h"
#include "game/views/HealthBar_InstanceCanvas.h"
#include "game/views/SceneData.h"

#include <functional>
#include <memory>

namespace Client::CombatTest {

/// What a test soldier's template has.
struct SoldierStats {
    UnitAttackType attack = UnitAttackType::Melee;
    CharacterAiType ai = CharacterAiType::Attacking;
    float reach = 1.5f;
    float bodyRadius = 0.4f; ///< The agent's.
    std::int32_t damage = 10;
    std::int32_t health = 100;
    bool attackOnlyDoor = false;
    bool healthBar = true;
    bool animator = true;
    bool projectile = true; ///< A Remote soldier's missile.
};

/// A level's battle ground: a baked 60 x 60 m field, the combat registry and configuration, and
/// soldiers made from templates built in code, all in the runtime's active scene.
struct CombatFixture : Engine::Testing::RuntimeFixture {
    CombatFixture() {
        Engine::NavMesh::Install(runtime);
        Engine::SceneObject& ground = Scenes().CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddBehaviour<Engine::Collider>().SetBox({60, 1, 60});
        ground.AddBehaviour<Engine::NavGeometry>(Engine::NavGeometry::Kind::Walkable);
        Engine::NavMesh::Of(Scenes().Active()).Bake(navigation);
        config.selfLayer = {10, 11};
        sceneData = &Scenes().CreateObject("Game").AddBehaviour<SceneData>();
    }

    /// The level's combat steps, given the fixture's services and `pools`, in a game whose play has
    /// begun (a win may be raised).
    void StartCombatSteps(Tavrine::PoolService& pools) {
        AddLevelPipeline(systems, kCombatSteps);
        systems.Inject(gameService)
            .Inject(config)
            .Inject(*sceneData)
            .Inject(pools)
            .Inject(Scenes())
            .Inject(runtime.GetTime());
        EXPECT_TRUE(EcsTests::InitAllSteps(systems));
        auto& game = world.Get<Components::Game>(world.NewEntity());
        game.state = Components::Game::State::Game;
        game.subState = 1;
    }

    /// A soldier template; its root carries the view, the agent and the body, its "Model" child
    /// the animator and the blow receiver.
    std::unique_ptr<Engine::Template> Template(const SoldierStats& stats, std::string name = "Soldier") {
        return std::make_unique<Engine::Template>(name, [this, stats](Engine::SceneObject& root) {
            CharacterView& view = root.AddBehaviour<CharacterView>();
            view.unitAttackType = stats.attack;
            view.aiType = stats.ai;
            view.meeleAttackDistance = stats.reach;
            view.damage = stats.damage;
            view.health = stats.health;
            view.attackOnlyDoor = stats.attackOnlyDoor;
            view.navAgent = &root.AddBehaviour<Engine::NavAgent>();
            view.navAgent->SetRadius(stats.bodyRadius);
            view.bodyMeshRenderer = &root.AddBehaviour<Engine::SkinnedCharacterRenderer>("soldier");
            root.AddBehaviour<Engine::Collider>().SetCapsule(0.35f, 1.8f);
            Engine::SceneObject& model = Scenes().CreateObject("Model", &root);
            if (stats.animator)
                view.animator = &model.AddBehaviour<Engine::Animator>(controller);
            model.AddBehaviour<CharacterAnim>().characterView = &view;
            Engine::SceneObject& point = Scenes().CreateObject("BlowPoint", &root);
            point.SetLocalPosition({0, 1.2f, 0.7f});
            view.blowPoint = &point;
            if (stats.attack == UnitAttackType::Remote && stats.projectile) {
                CharacterProjectileConfig projectile;
                projectile.damage = 7;
                projectile.useParabolicTrajectory = true;
                view.projectile = std::make_shared<const CharacterProjectileConfig>(projectile);
            }
            if (stats.healthBar)
                view.healthBar =
                    &Scenes().CreateObject("Bar", &root).AddBehaviour<HealthBar_InstanceCanvas>();
        });
    }

    /// A soldier of `team` at `position`, made by the game's one creation path.
    Ecs::Entity Spawn(std::int32_t team, const glm::vec3& position, const SoldierStats& stats = {}) {
        templates.push_back(Template(stats));
        return Systems::GameExtension::CreateCharacter(
            world, gameService, config, Scenes(), *templates.back(), position, glm::quat(1, 0, 0, 0), team);
    }
    CharacterView& View(Ecs::Entity e) { return *world.Get<Components::Character>(e).view.Get(); }
    Engine::SceneObject& Object(Ecs::Entity e) { return View(e).Object(); }

    /// The door: a 4 m wide box collider at `position` that soldiers walk round, registered as the
    /// level set-up does; the field is baked again with it.
    Ecs::Entity Door(const glm::vec3& position, std::int32_t health = 100) {
        Engine::SceneObject& door = Scenes().CreateObject("Door");
        door.SetPosition(position);
        Engine::Collider& collider = door.AddBehaviour<Engine::Collider>();
        collider.SetBox({4, 2, 0.4f});
        collider.SetCenter({0, 1, 0});
        door.AddBehaviour<Engine::NavGeometry>(Engine::NavGeometry::Kind::Obstacle);
        Engine::NavMesh::Of(Scenes().Active()).Bake(navigation);
        const Ecs::Entity e = world.NewEntity();
        world.Get<Components::Health>(e) = {health, health};
        world.Get<Components::Door>(e);
        gameService.doorTarget = {e, &door};
        gameService.colliders.emplace_back(&collider, e);
        sceneData->door = &door;
        return e;
    }

    /// The controller every test soldier plays: the game's parameters, and an attack clip that
    /// fires the blow event once a second.
    std::shared_ptr<const Engine::AnimatorController> controller = Engine::Testing::MakeController(
        {{"Idle", R"({"length": 1, "loop": true, "bones": {}})"},
         {"Swing",
          R"({"length": 1, "loop": true, "bones": {}, "events": [{"time": 0.5, "function": "OnAttack"}]})"}},
        R"({"parameters": {"isWalk": "bool", "isAttack": "bool", "playMusic": "bool", "die": "trigger",
             "arrowHit": "trigger", "fall": "trigger", "reset": "trigger"},
            "layers": [{"name": "Base", "default": "Idle",
              "states": {"Idle": {"clip": "Idle"}, "Attack": {"clip": "Swing"}},
              "transitions": [{"from": "Idle", "to": "Attack", "when": {"isAttack": true}},
                              {"from": "Attack", "to": "Idle", "when": {"isAttack": false}}]}]})");

    /// The levels' navigation: no margin by walls (the crowd keeps each body its radius off them).
    static constexpr Engine::NavBakeSettings navigation{.agentRadius = 0, .cellSize = 0.2f};
    Engine::AnimationWorld& animation = Engine::AnimationWorld::Install(runtime);
    Ecs::World world;
    Ecs::Systems systems{world};
    GameService gameService;
    Config config;
    SceneData* sceneData = nullptr;
    std::vector<std::unique_ptr<Engine::Template>> templates;
};

} // namespace Client::CombatTest
