#include "game/systems/combat/CharacterIncreaseDamageAbilitySystem.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Combat.h"
#include "game/views/CharacterView.h"

#include <algorithm>

namespace Client {

using namespace Components;

namespace {

/// The living character a collider stands for, or the null entity: the collider is gone, carries
/// no character view, or its character is dead.
Ecs::Entity CharacterOf(const Ecs::World& world, const Engine::Collider* collider) {
    const CharacterView* view = collider ? collider->Object().GetBehaviour<CharacterView>() : nullptr;
    if (!view || !world.IsAlive(view->ecsEntity) || !world.Has<Character>(view->ecsEntity))
        return Ecs::NullEntity;
    return view->ecsEntity;
}

/// The effect command of type `Command` for `character` that waits to be carried out, or the null
/// entity.
template <class Command> Ecs::Entity Pending(Ecs::World& world, Ecs::Entity character) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Command>>())
        if (world.Get<Command>(e).entity == character)
            return e;
    return Ecs::NullEntity;
}

/// The effect over `character` is to show: a hide still waiting is taken back, else a show is
/// issued unless the effect is there or coming already.
void ShowEffect(Ecs::World& world, Ecs::Entity character, const Engine::Template& effect) {
    if (const Ecs::Entity hide = Pending<CharacterTopFxHide>(world, character); !hide.IsNull()) {
        world.DelEntity(hide);
        return;
    }
    if (!world.Has<CharacterTopFx>(character) && Pending<CharacterTopFxShow>(world, character).IsNull())
        world.Get<CharacterTopFxShow>(world.NewEntity()).Init(&effect, character);
}

/// The effect over `character` is to go: a show still waiting is taken back, else a hide is issued
/// for an effect that is there. A hide for no effect would wait for ever.
void HideEffect(Ecs::World& world, Ecs::Entity character) {
    if (const Ecs::Entity show = Pending<CharacterTopFxShow>(world, character); !show.IsNull()) {
        world.DelEntity(show);
        return;
    }
    if (world.Has<CharacterTopFx>(character) && Pending<CharacterTopFxHide>(world, character).IsNull())
        world.Get<CharacterTopFxHide>(world.NewEntity()).entity = character;
}

} // namespace

void CharacterIncreaseDamageAbilitySystem::Init(Ecs::Systems&) {
    _boosters.reserve(16);
}

void CharacterIncreaseDamageAbilitySystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    ReleaseDead(world);
    for (Ecs::Entity e :
         world.Filter<Ecs::Inc<Character, EyeAreaCollision, CharacterIncreaseDamageAbility>>()) {
        const CharacterView* booster = world.Get<Character>(e).view.Get();
        if (!booster)
            continue;
        Counted& counted = CountedOf(e);
        for (const EyeAreaCollision::Report& report : world.Get<EyeAreaCollision>(e).reports) {
            Engine::Collider* collider = report.collider.Get();
            if (!collider)
                continue;
            if (report.entered)
                Enter(world, counted, *collider, *booster);
            else
                Exit(world, counted, *collider);
        }
    }
}

CharacterIncreaseDamageAbilitySystem::Counted&
CharacterIncreaseDamageAbilitySystem::CountedOf(Ecs::Entity booster) {
    const auto found = std::find_if(_boosters.begin(), _boosters.end(),
                                    [&](const Counted& c) { return c.booster == booster; });
    if (found != _boosters.end())
        return *found;
    return _boosters.emplace_back(Counted{booster, {}});
}

void CharacterIncreaseDamageAbilitySystem::ReleaseDead(Ecs::World& world) {
    for (auto it = _boosters.begin(); it != _boosters.end();) {
        // A collider destroyed with its dead character counts for nobody any more.
        std::erase_if(it->colliders, [](const Engine::Ref<Engine::Collider>& c) { return !c.Get(); });
        if (world.IsAlive(it->booster) && world.Has<CharacterIncreaseDamageAbility>(it->booster)) {
            ++it;
            continue;
        }
        for (const Engine::Ref<Engine::Collider>& collider : it->colliders)
            Lower(world, collider.Get());
        it = _boosters.erase(it);
    }
}

void CharacterIncreaseDamageAbilitySystem::Enter(Ecs::World& world, Counted& counted,
                                                 Engine::Collider& collider, const CharacterView& booster) {
    const Ecs::Entity character = CharacterOf(world, &collider);
    if (character == Ecs::NullEntity)
        return;
    const bool known =
        std::any_of(counted.colliders.begin(), counted.colliders.end(),
                    [&](const Engine::Ref<Engine::Collider>& c) { return c.Get() == &collider; });
    if (known)
        return;
    counted.colliders.emplace_back(&collider);
    Raise(world, character, booster);
}

void CharacterIncreaseDamageAbilitySystem::Exit(Ecs::World& world, Counted& counted,
                                                const Engine::Collider& collider) {
    const auto found =
        std::find_if(counted.colliders.begin(), counted.colliders.end(),
                     [&](const Engine::Ref<Engine::Collider>& c) { return c.Get() == &collider; });
    if (found == counted.colliders.end())
        return;
    counted.colliders.erase(found);
    Lower(world, &collider);
}

void CharacterIncreaseDamageAbilitySystem::Raise(Ecs::World& world, Ecs::Entity character,
                                                 const CharacterView& booster) {
    CharacterIncreaseDamageBuff& buff = world.Get<CharacterIncreaseDamageBuff>(character);
    if (buff.amount == 0 && booster.bardFxForAlly)
        ShowEffect(world, character, *booster.bardFxForAlly);
    buff.amount += 1;
}

void CharacterIncreaseDamageAbilitySystem::Lower(Ecs::World& world, const Engine::Collider* collider) {
    const Ecs::Entity character = CharacterOf(world, collider);
    if (character == Ecs::NullEntity || !world.Has<CharacterIncreaseDamageBuff>(character))
        return;
    CharacterIncreaseDamageBuff& buff = world.Get<CharacterIncreaseDamageBuff>(character);
    buff.amount = std::max(0, buff.amount - 1);
    if (buff.amount > 0)
        return;
    world.Del<CharacterIncreaseDamageBuff>(character);
    HideEffect(world, character);
}

} // namespace Client
