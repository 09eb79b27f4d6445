/*
 * Carries a launched unit from rag-doll to soldier. Create turns each request into a running unit,
 * and Update steps every unit until Step says it is finished, then releases its pooled objects and
 * deletes the entity. Step moves through flying, settling and standing up in that order, using
 * subState and stateTime, and spawns the soldier at the end of the last. A unit can also finish
 * early, with no soldier, when its rag-doll is gone or its lifetime runs out.
 */
#include "game/systems/slingshot/CharacterOfSlingshotSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/components/Character.h"
#include "game/components/Idents.h"
#include "game/components/Projectiles.h"
#include "game/core/GameService.h"
#include "game/core/PlayerUpgradeService.h"
#include "game/core/config/Config.h"
#include "game/core/pool/Pool.h"
#include "game/core/pool/TrailService.h"
#include "game/systems/GameExtension.h"
#include "game/systems/combat/GameExtension.h"
#include "game/views/CharacterRagdollWrapper.h"
#include "game/views/CharacterView.h"

namespace Client {

using namespace Components;

void CharacterOfSlingshotSystem::Inject(const Ecs::Shared& shared) {
    _scenes = &shared.Get<Engine::SceneManager>();
    _time = &shared.Get<Engine::Time>();
    _gameService = &shared.Get<GameService>();
    _config = &shared.Get<Config>();
    _pools = &shared.Get<Tavrine::PoolService>();
    _trails = &shared.Get<Tavrine::TrailService>();
    _upgrades = &shared.Get<PlayerUpgradeService>();
}

void CharacterOfSlingshotSystem::Run(Ecs::Systems& systems) {
    // Requests are turned into units first, so a new unit takes its first step in the same frame.
    Create(systems.GetWorld());
    Update(systems.GetWorld());
}

void CharacterOfSlingshotSystem::Create(Ecs::World& world) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterOfSlingshotCreate>>()) {
        // Taken by value, because components are added to and removed from this entity while the
        // request is in use.
        const CharacterOfSlingshotCreate request = world.Get<CharacterOfSlingshotCreate>(e);
        CharacterOfSlingshot& c = world.Get<CharacterOfSlingshot>(e);
        if (CharacterRagdollWrapper* ragdoll = request.characterRagdoll.Get(); ragdoll && request.trailPrefab)
            c.trail = &_trails->Instantiate(*request.trailPrefab, nullptr, ragdoll->GetTrailPosition());
        c.Init(request.characterRagdoll, request.characterView);
        world.Del<CharacterOfSlingshotCreate>(e);
    }
}

void CharacterOfSlingshotSystem::Update(Ecs::World& world) {
    const float dt = _time->deltaTime;
    const float lieDownDuration = _config->characters.ragdollLieDownDuration;
    for (Ecs::Entity e : world.Filter<Ecs::Inc<CharacterOfSlingshot>>()) {
        CharacterOfSlingshot& c = world.Get<CharacterOfSlingshot>(e);
        if (Step(world, c, dt, lieDownDuration)) {
            // The unit's data lives in the entity, so its handles must be released before the
            // entity is deleted.
            Release(c);
            world.DelEntity(e);
        }
    }
}

bool CharacterOfSlingshotSystem::Step(Ecs::World& world, CharacterOfSlingshot& c, float dt,
                                      float lieDownDuration) {
    // Two clocks run side by side: lifetime counts on from launch, while stateTime is set back to
    // 0 when the stand-up starts.
    c.lifetime += dt;
    c.stateTime += dt;
    CharacterRagdollWrapper* ragdoll = c.characterRagdoll.Get();
    if (!ragdoll)
        return true;
    if (Engine::SceneObject* trail = c.trail.Get())
        trail->SetPosition(ragdoll->GetTrailPosition());
    // This applies in every state. A unit that starts to stand up at 9 s is dropped just after 10
    // s, before its 1.5 s stand-up is over, and leaves no soldier.
    if (c.lifetime > lifetimeMax)
        return true;
    const float speed = ragdoll->CheckSpeed();
    // Called in every state, ahead of the switch, so that lastSpeed is the speed of the frame
    // before.
    HearLanding(world, c, speed);
    const float steadySpeed = c.SteadySpeed(speed);
    switch (c.subState) {
    // Slow moments early in the flight, such as the top of a steep arc, must not count as rest, so
    // speed is not looked at in this state.
    case 0:
        if (c.stateTime > flyingDuration)
            c.subState = 1;
        return false;
    case 1:
        if (steadySpeed < restSpeed) {
            // Rest must be unbroken. With a lie-down time of 1 s, a body that lies still for 0.9 s
            // and then twitches starts again from 0.
            c.timer += dt;
            if (c.timer > lieDownDuration) {
                ragdoll->SetStateStandUp();
                world.Get<CharacterOfSlingshotStandUpEvent>(world.NewEntity());
                c.stateTime = 0;
                c.subState = 2;
            }
        } else {
            c.timer = 0;
        }
        return false;
    default: {
        if (c.stateTime <= standUpDuration)
            return false;
        const Engine::SceneObject& root = ragdoll->Object();
        glm::vec3 navPoint{0};
        // Without a prefab, or with no mesh within reach, the unit still finishes: the rag-doll
        // goes back to its pool and no soldier takes its place.
        if (c.prefab &&
            Engine::NavMesh::Of(root.GetScene()).SamplePosition(root.Position(), navSearchDistance, navPoint))
            SpawnCharacter(world, *c.prefab, root.Position(), root.Rotation(), navPoint);
        return true;
    }
    }
}

// The drop is measured against the last frame. From 10 m/s the limit is 8, so 7.5 counts as a
// landing and 8.5 does not; from 2 m/s or less nothing counts, which keeps a slow slide quiet.
void CharacterOfSlingshotSystem::HearLanding(Ecs::World& world, CharacterOfSlingshot& c, float speed) {
    // In flight the speed changes by a few per cent a frame; the ground takes a large share at once.
    if (!c.landed && c.lastSpeed > landingSpeed && speed < c.lastSpeed * (1 - landingSpeedLoss)) {
        c.landed = true;
        world.Get<CharacterOfSlingshotLandEvent>(world.NewEntity());
    }
    // Stored even when nothing was heard, otherwise a slow loss over many frames would add up to a
    // landing.
    c.lastSpeed = speed;
}

void CharacterOfSlingshotSystem::Release(CharacterOfSlingshot& c) {
    if (Engine::SceneObject* trail = c.trail.Get())
        _trails->Destroy(*trail);
    if (CharacterRagdollWrapper* ragdoll = c.characterRagdoll.Get())
        _pools->ragdollPool.Destroy(ragdoll->Object());
    // Cleared so that the unit no longer points at objects the pools may give to others.
    c.trail.Reset();
    c.characterRagdoll.Reset();
}

void CharacterOfSlingshotSystem::SpawnCharacter(Ecs::World& world, const Engine::Template& prefab,
                                                const glm::vec3& position, const glm::quat& rotation,
                                                const glm::vec3& navPoint) {
    // A body that stood up with some tilt left still makes an upright soldier.
    const glm::quat heading = Systems::GameExtension::GetRotationIgnoreY(rotation * glm::vec3(0, 0, 1));
    const Ecs::Entity e = Systems::GameExtension::CreateCharacter(
        world, *_gameService, *_config, *_scenes, prefab, position, heading, Idents::Team::PlayerId);
    // Creation can end without a living entity, and the component access below needs one.
    if (!world.IsAlive(e))
        return;
    Character& character = world.Get<Character>(e);
    CharacterView& view = *character.view;
    // The rag-doll may lie a little off the mesh: the soldier's agent starts on the sampled point,
    // so that it walks.
    if (Engine::NavAgent* agent = view.navAgent.Get())
        agent->Warp(navPoint);
    // If the view has no such material, the soldier keeps the one it came with.
    if (Engine::MaterialHandle material = FindMaterial(view, _config->playerTeamMaterial))
        view.SetBodyMaterial(material);
    // The upgrades go into the entity's components and leave the view's base values alone, so they
    // cannot pile up there. A base of 10 with an add of 5 gives 15.
    const std::int32_t health = view.health + _upgrades->GetHpAdd();
    Systems::GameExtension::Init(world.Get<Health>(e), health, health);
    character.damage = view.damage + _upgrades->GetDamageAdd();
}

} // namespace Client
