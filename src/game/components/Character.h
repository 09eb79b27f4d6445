#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Ref.h"
#include "game/core/InlineList.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>

// Records of soldiers: identity, health, perception and AI.
namespace Client::Components {

/// Every soldier of either team.
struct Character {
    Engine::Ref<CharacterView> view;
    std::int32_t teamId = 0; ///< Idents::Team.
    std::int32_t damage = 0; ///< Damage of one attack.
};

/// Characters and the door.
struct Health {
    std::int32_t max = 0;
    std::int32_t cur = 0;
};

struct HealthBar {
    Engine::Ref<HealthBar_InstanceCanvas> view;
    void Init(Engine::Ref<HealthBar_InstanceCanvas> bar) { view = bar; }
};

struct EyeArea2 {
    bool findOnlyDoor = false; ///< Perceive the door only.
    bool isTargetFound = false;
    Engine::ObjectRef target;
    Ecs::Entity targetEntity;
    float radius = 1.0f;      ///< Copied from the view's melee distance.
    float targetDistance = 0; ///< Distance to the target, refreshed every frame.
};

/// Colliders that entered and left an eye area since the last frame, in the order they did: one
/// that left and came back differs from one that came and left.
struct EyeAreaCollision {
    struct Report {
        Engine::Ref<Engine::Collider> collider;
        bool entered = false; ///< Entered; else left.
    };
    /// The record is made and removed every frame; a few reports fit without a heap allocation.
    Tavrine::InlineList<Report, 8> reports;
};

struct Ai {
    enum class State { Idle = 0, Attack = 1, MoveToDoor = 2, AttackDoor = 3, None = 4 };

    State state = State::Idle;
    std::int32_t subState = 0;
    State thinkState = State::Idle; ///< Chosen by the decision step.
    bool taskComplete = false;      ///< The soldier has reached the door.
    bool selfHit = false;           ///< Took damage since the last decision.
    bool needNoneState = false;     ///< Forces the None state.

    void SetState(State next) {
        state = next;
        subState = 0;
    }
    void SetThinkState(State next) { thinkState = next; }
};

struct AiAttack {
    enum class State { Idle = 0, Pursuit = 1, Attack = 2 };

    State state = State::Idle;
    bool isStateInit = false;
    bool isInit = false;            ///< The first state has been chosen.
    bool animAttackEvent = false;   ///< An attack animation reached its blow since the last run.
    bool needResetCharacter = true; ///< Walk and attack animations must stop before the next entry.
};

struct AiBard {
    enum class State { None = 0, Idle = 1, MoveToAlly = 2, PlayMusic = 3 };

    State state = State::None;
    State thinkState = State::Idle;
    Ecs::Entity allyEntity;
    Engine::ObjectRef allyTransform;

    void SetThinkState(State next) { thinkState = next; }
};

/// The character raises the damage of allies around it.
struct CharacterIncreaseDamageAbility {};

struct CharacterIncreaseDamageBuff {
    std::int32_t amount = 0; ///< Extra damage.
};

} // namespace Client::Components
