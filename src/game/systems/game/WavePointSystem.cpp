/*
 * Releases the enemy waves of a level on timers and readies the pools they draw from. Init adds up
 * the most soldiers the wave lists may ask for and reserves them, with the boosters' effects,
 * before play needs them. Run advances the timer of each active wave point, and Release makes the
 * soldiers of a due wave through CreateCharacter. Progress (wave number, time, number of waves) is
 * kept in the WavePoint component, while the EnemyWavePoint view is read as plain settings.
 * GetSpawnCount and MostSpawnCount branch on the same conditions, so a change to one needs the
 * same change in the other.
 */
#include "game/systems/game/WavePointSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/components/Idents.h"
#include "game/components/WavePoint.h"
#include "game/core/GameService.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/core/save/UpgradeSaves.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/CharacterView.h"
#include "game/views/EnemyWavePoint.h"
#include "game/views/SceneData.h"

#include <algorithm>

namespace Client {

using namespace Components;

void WavePointSystem::Inject(const Ecs::Shared& shared) {
    _gameService = &shared.Get<GameService>();
    _config = &shared.Get<Config>();
    _upgradeSaves = &shared.Get<UpgradeSaves>();
    _scenes = &shared.Get<Engine::SceneManager>();
    _random = &shared.Get<Engine::Random>();
    _time = &shared.Get<Engine::Time>();
    // Pools and scene data are looked up with Find and may be null: Init then reserves nothing,
    // and without pools Release lets CreateCharacter instantiate the soldiers.
    _pools = shared.Find<Tavrine::PoolService>();
    _sceneData = shared.Find<SceneData>();
}

void WavePointSystem::Init(Ecs::Systems&) {
    if (!_pools || !_sceneData)
        return;
    // One entry per template, however many waves or points use it: waves of 3 and 5 soldiers from
    // the same template become a single need of 8.
    std::vector<std::pair<const Engine::Template*, std::size_t>> needs;
    const auto count = [&](const EnemyWavePoint* point) {
        if (!point)
            return;
        for (const EnemyWavePoint::Item& wave : point->list) {
            if (!wave.prefab)
                continue;
            const auto soldiers = std::size_t(MostSpawnCount(*point, wave.count, wave.ignoreOverrideCount));
            const auto known = std::find_if(needs.begin(), needs.end(),
                                            [&](const auto& need) { return need.first == wave.prefab; });
            if (known == needs.end())
                needs.emplace_back(wave.prefab, soldiers);
            else
                known->second += soldiers;
        }
    };
    count(_sceneData->enemyWavePoint.Get());
    for (const Engine::Ref<EnemyWavePoint>& point : _sceneData->enemyWavePoints)
        count(point.Get());
    std::size_t all = 0;
    // This loop has to finish before the next one, which needs both the full total and the
    // instances reserved here.
    for (const auto& [prefab, soldiers] : needs) {
        _pools->soldiers.Reserve(*prefab, soldiers);
        all += soldiers;
    }
    // A booster shows its effect over each ally it boosts, one at a time over each: as many as the
    // soldiers of the level, which may all stand around it.
    for (const auto& [prefab, soldiers] : needs) {
        // The settings are read from an idle instance in the pool. A container with no children
        // gives no view, and no effects are reserved for that template.
        const auto& idle = _pools->soldiers.GetPoolContainer(*prefab).Object().Children();
        const CharacterView* view = idle.empty() ? nullptr : idle.front()->GetBehaviour<CharacterView>();
        if (view && view->useIncreaseDamageAbility && view->bardFxForAlly)
            _pools->fx.Reserve(*view->bardFxForAlly, all);
    }
}

void WavePointSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    // Read once before the loop, so one skip command moves on all the active wave points of this
    // frame.
    const bool skip = !world.Filter<Ecs::Inc<WavePointSkipTimerCmd>>().Empty();
    for (Ecs::Entity e : world.Filter<Ecs::Inc<WavePoint>>()) {
        WavePoint& point = world.Get<WavePoint>(e);
        const EnemyWavePoint* view = point.view.Get();
        if (!view) {
            Engine::Log::Error("WavePoint: its EnemyWavePoint is gone; the wave point is removed");
            world.DelEntity(e);
            continue;
        }
        if (!view->isActive)
            continue;
        const auto waves = std::int32_t(view->list.size());
        // The empty list must be dealt with before the wave number is taken modulo `waves`, which
        // would divide by zero.
        if (waves == 0) {
            Engine::Log::Error("EnemyWavePoint \"{}\": its wave list is empty; the wave point is removed",
                               view->Object().Name());
            world.DelEntity(e);
            continue;
        }
        // The count of waves may exceed the list, which then starts over: 4 waves in round 2 make
        // 6 releases, with indices 0, 1, 2, 3, 0, 1.
        if (point.needInit) {
            point.waveCount = waves + (view->useIncrementWaveCountWithLevel ? point.levelRound : 0);
            point.needInit = false;
        }
        point.time += _time->deltaTime;
        const std::int32_t index = point.id % waves;
        const EnemyWavePoint::Item& wave = view->list[std::size_t(index)];
        // Sets the timer relative to this wave's delay, so that after the subtraction below
        // kSkipHeadStart is what remains towards the next wave.
        if (skip)
            point.time = wave.delay + kSkipHeadStart;
        if (!(point.time > wave.delay))
            continue;
        // Subtracting keeps the overshoot: with a delay of 5 and a time of 5.02, the next wave
        // starts at 0.02. A point releases at most one wave per frame, even if more time than that
        // is left over.
        point.time -= wave.delay;
        Release(world, *view, index, GetSpawnCount(point, wave.count, wave.ignoreOverrideCount));
        // With a waveCount of 6 the release of id 5 is the last, and the wave point's entity is
        // deleted in the same frame.
        if (point.id + 1 < point.waveCount)
            ++point.id;
        else
            world.DelEntity(e);
    }
}

// A fixed count is returned just as the list gives it; the count drawn from the config for the
// units level is held between 0 and kMaxSpawnCount.
std::int32_t WavePointSystem::GetSpawnCount(const WavePoint& point, std::int32_t count,
                                            bool ignoreOverrideCount) {
    const EnemyWavePoint* view = point.view.Get();
    if (!view || !view->useIncrementWaveCountWithLevel || ignoreOverrideCount)
        return count;
    const std::int32_t n = _config->wavePointSharedConfig.getWaveUnitsCountConfig.Get(
        count, _upgradeSaves->unitsLevel, *_random);
    return std::clamp(n, 0, kMaxSpawnCount);
}

// Asks the config for its upper bound and draws nothing from the random source. A negative fixed
// count becomes 0 because Init converts the result to an unsigned size, where -1 would turn into
// an enormous reservation.
std::int32_t WavePointSystem::MostSpawnCount(const EnemyWavePoint& point, std::int32_t count,
                                             bool ignoreOverrideCount) const {
    if (!point.useIncrementWaveCountWithLevel || ignoreOverrideCount)
        return std::max(count, 0);
    const std::int32_t n =
        _config->wavePointSharedConfig.getWaveUnitsCountConfig.Most(count, _upgradeSaves->unitsLevel);
    return std::clamp(n, 0, kMaxSpawnCount);
}

// A wave of no soldiers may lack a template without an error, as nothing would be made from it.
void WavePointSystem::Release(Ecs::World& world, const EnemyWavePoint& view, std::int32_t index,
                              std::int32_t count) {
    const Engine::Template* prefab = view.list[std::size_t(index)].prefab;
    if (count > 0 && !prefab) {
        Engine::Log::Error("EnemyWavePoint \"{}\": wave {} names no soldier template", view.Object().Name(),
                           index);
        return;
    }
    const Engine::SceneObject& at = view.Object();
    for (std::int32_t i = 0; i < count; ++i) {
        // Each soldier gets its own offset along the point's right axis, so a wave stands spread
        // across the point's facing and not in one spot.
        const glm::vec3 position = at.Position() + at.Right() * _random->Range(-kSpread, kSpread);
        // The counter grows only for characters that were really made; a template that
        // CreateCharacter refuses adds nothing to enemiesReleased.
        if (Ecs::IsAlive(Systems::GameExtension::CreateCharacter(
                world, *_gameService, *_config, *_scenes, *prefab, position, at.Rotation(),
                Idents::Team::EnemyId, _pools ? &_pools->soldiers : nullptr)))
            ++_gameService->enemiesReleased;
    }
}

} // namespace Client
