// A soldier built asleep when the level loads and woken by its wave must fight, fall and go exactly
// as one instantiated at that moment: the same battle, run once with each, leaves the same trace.
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/components/Combat.h"
#include "game/components/Game.h"
#include "game/components/Idents.h"
#include "game/core/Pipeline.h"
#include "game/core/pool/Pool.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/systems/combat/CombatFixture.h"
#include "game/systems/game/WavePointSystem.h"
#include "game/views/CharacterView.h"
#include "game/views/EnemyWavePoint.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Client {
namespace {

using namespace Components;

/// A door, an enemy who marches on it and a defender who meets him; the enemy is instantiated, or
/// taken from a reserve built asleep before the battle.
struct Battle : CombatTest::CombatFixture {
    explicit Battle(bool reserved) {
        StartCombatSteps(pools);
        Door({0, 0, 0}, 500);
        // This must be the first template in the list: the test finds the enemy's pool through
        // templates[0].
        templates.push_back(Template({.health = 40}, "Enemy"));
        const Engine::Template& enemyTemplate = *templates.back();
        if (reserved)
            pools.soldiers.Reserve(enemyTemplate, 2);
        // Runs with or without a reserve, so both battles are equally many frames old when the
        // enemy appears.
        Frame(); // the level's first frame, with the reserve asleep

        // Given the pool, this takes one of the two sleepers; given null, it instantiates the
        // enemy here. That and the reserve are the only differences between the two battles.
        enemy = Systems::GameExtension::CreateCharacter(
            world, gameService, config, Scenes(), enemyTemplate, {0.5f, 0, 14}, glm::quat(1, 0, 0, 0),
            Idents::Team::EnemyId, reserved ? &pools.soldiers : nullptr);
        // Kept apart from the entity because the body outlasts it: Describe still reads the object
        // after the enemy has died, and an empty reference tells that the body has gone.
        body = &Object(enemy);
        Spawn(Idents::Team::PlayerId, {0, 0, 6}, {.damage = 10});
    }
    void Frame() {
        runtime.Frame(dt, dt, false);
        systems.Run();
    }
    /// The enemy as the game and the engine see it, once a second for `seconds`.
    std::vector<std::string> Trace(int seconds) {
        std::vector<std::string> lines;
        for (int second = 0; second < seconds; ++second) {
            // 60 frames of 1/60 s make a second, so a trace of 14 lines covers 840 frames. A
            // difference that has vanished again by the next sample is not seen.
            for (int i = 0; i < 60; ++i)
                Frame();
            lines.push_back(Describe());
        }
        return lines;
    }
    std::string Describe() {
        Engine::SceneObject* object = body.Get();
        if (!object)
            return "gone";
        std::string line = fmt::format("at {:.5f} {:.5f} {:.5f} layer {} active {}", object->Position().x,
                                       object->Position().y, object->Position().z, object->Layer(),
                                       object->ActiveInHierarchy());
        if (world.IsAlive(enemy)) {
            line += fmt::format(" health {}", world.Get<Health>(enemy).cur);
            // Has is asked first because Get adds a component that is absent; reading without
            // asking would change the battle being traced.
            if (world.Has<Ai>(enemy))
                line += fmt::format(" ai {}", int(world.Get<Ai>(enemy).state));
            if (world.Has<AiAttack>(enemy))
                line += fmt::format(" attack {}", int(world.Get<AiAttack>(enemy).state));
            line += fmt::format(" target {}", world.Get<EyeArea2>(enemy).isTargetFound);
        } else {
            line += " dead";
        }
        if (const Engine::NavAgent* agent = object->GetBehaviour<Engine::NavAgent>())
            line += fmt::format(" agent {} {} {:.5f}", agent->Enabled(), agent->HasPath(),
                                agent->Velocity().x + agent->Velocity().z);
        std::vector<Engine::Collider*> colliders;
        object->GetBehavioursInChildren(colliders);
        for (const Engine::Collider* collider : colliders)
            line += fmt::format(" collider {}", collider->Enabled());
        // The template must have a child named "Model", as the result of Find is used at once; the
        // Animator on it may be absent.
        if (const Engine::Animator* animator = object->Find("Model")->GetBehaviour<Engine::Animator>())
            line += fmt::format(" clip {} {:.4f}", animator->CurrentState().name,
                                animator->CurrentState().normalizedTime);
        line += fmt::format(" children {}", object->Children().size());
        return line;
    }

    static constexpr float dt = 1.f / 60;
    // Built after the fixture's runtime, whose scenes it is given, and destroyed before it.
    Tavrine::PoolService pools{runtime.Scenes()};
    Ecs::Entity enemy;
    Engine::ObjectRef body;
};

TEST(ReservedSoldierTest, AWokenSoldierFightsFallsAndGoesAsANewOneDoes) {
    std::vector<std::string> fresh, woken;
    {
        // Each battle has its own scope, so the first is torn down before the second is built and
        // only the strings remain.
        Battle battle(false);
        fresh = battle.Trace(14);
    }
    {
        Battle battle(true);
        EXPECT_EQ(battle.pools.soldiers.GetPoolContainer(*battle.templates[0]).IdleCount(), 1u)
            << "the enemy is one of the two built asleep";
        woken = battle.Trace(14);
    }
    ASSERT_EQ(fresh.size(), woken.size());
    for (std::size_t second = 0; second < fresh.size(); ++second)
        EXPECT_EQ(woken[second], fresh[second]) << "second " << second + 1;
    // Equal traces prove little if nothing happened, so the enemy must have an AiAttack by the end
    // of the first second and its body must be gone by the fourteenth.
    EXPECT_NE(fresh.front().find("attack"), std::string::npos) << "the trace must see the fight";
    EXPECT_EQ(fresh.back(), "gone") << "and the body go";
}

// The reserves are built while the systems initialise, so the rule, the upgrade and the points
// must be in place before InitAllSteps. No frame is run.
TEST(ReservedSoldierTest, ALevelReservesTheMostItsWavesReleaseAndTheEffectsOfItsBoosters) {
    CombatTest::CombatFixture level;
    UpgradeSaves upgrades;
    upgrades.unitsLevel = 2;
    auto& rule = level.config.wavePointSharedConfig.getWaveUnitsCountConfig;
    rule.method = WavePointSharedConfig::GetWaveUnitsCountConfig::Method::B_PlayerUnitsLevel_Random;
    rule.methodBConfig = {.termMin = 0, .termMax = 3}; // a wave of the level and 0 to 2 more: 4 at most
    const std::unique_ptr<Engine::Template> soldier = level.Template({});
    const std::unique_ptr<Engine::Template> booster = level.Template({.ai = CharacterAiType::Bard});
    const Engine::Template effect{"Boost", [](Engine::SceneObject&) {}};
    // Captures booster and effect by reference, so both must outlive it. BuildInto comes first
    // because it supplies the CharacterView changed after it.
    const Engine::Template boosting{"Booster", [&](Engine::SceneObject& root) {
                                        booster->BuildInto(root);
                                        CharacterView& view = *root.GetBehaviour<CharacterView>();
                                        view.useIncreaseDamageAbility = true;
                                        view.bardFxForAlly = &effect;
                                    }};
    const auto point = [&](bool increment, std::vector<EnemyWavePoint::Item> waves) {
        EnemyWavePoint& view = level.Scenes().CreateObject("Point").AddBehaviour<EnemyWavePoint>();
        view.useIncrementWaveCountWithLevel = increment;
        view.list = std::move(waves);
        level.sceneData->enemyWavePoints.emplace_back(&view);
    };
    // Soldiers: 4 by the rule, 5 that ignore it, 3 at a point the rule leaves alone; one booster wave.
    point(true, {{1, soldier.get(), 9, false}, {1, soldier.get(), 5, true}, {1, &boosting, 1, false}});
    // The item without a template must be passed over: its 4 appear in none of the sums below.
    point(false, {{1, soldier.get(), 3, false}, {1, nullptr, 4, false}});
    Tavrine::PoolService pools{level.runtime.Scenes()};
    level.systems.Add<WavePointSystem>();
    level.systems.Inject(level.gameService)
        .Inject(level.config)
        .Inject(upgrades)
        .Inject(*level.sceneData)
        .Inject(pools)
        .Inject(level.Scenes())
        .Inject(level.runtime.GetRandom())
        .Inject(level.runtime.GetTime());
    EXPECT_TRUE(EcsTests::InitAllSteps(level.systems));
    // The rule replaces the 9 by its most, 2 + 2 = 4, while the 5 and the 3 stand as written. The
    // three waves share a template and so one container, 12 in all. The booster's count of 1
    // becomes 4 in the same way.
    EXPECT_EQ(pools.soldiers.GetPoolContainer(*soldier).IdleCount(), 4u + 5u + 3u);
    EXPECT_EQ(pools.soldiers.GetPoolContainer(boosting).IdleCount(), 4u);
    EXPECT_EQ(pools.fx.GetPoolContainer(effect).IdleCount(), 12u + 4u) << "one over each soldier";
}

} // namespace
} // namespace Client
