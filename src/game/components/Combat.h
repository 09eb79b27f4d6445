#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Ref.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>

// Records of damage, death and the effects over heads.
namespace Client::Components {

/// A blow about to land (one frame).
struct CharacterDamagePrepare {
    Ecs::Entity targetEntity;
    Engine::ObjectRef targetTransform;
    Ecs::Entity selfEntity; ///< The attacker.
    std::int32_t damageAmount = 0;

    void Init(Ecs::Entity target, Engine::ObjectRef targetObject, Ecs::Entity self, std::int32_t amount) {
        targetEntity = target;
        targetTransform = targetObject;
        selfEntity = self;
        damageAmount = amount;
    }
};

/// Damage summed over the frame (one frame).
struct Damage {
    std::int32_t amount = 0;
    bool isArrow = false; ///< An arrow dealt damage.
    bool needFall = false;
};

/// Health fell to zero (one frame).
struct HealthZeroEvent {};

/// A character's blow landed or its arrow left the bow (one frame, on an entity of its own; removed
/// after the last step).
struct CharacterAttackEvent {
    bool ranged = false; ///< A shot rather than a blow.
};

struct CharacterDeadRemove {
    std::int32_t state = 0;
    float delay = 0; ///< Seconds.
    Engine::Ref<CharacterView> view;

    void Init(Engine::Ref<CharacterView> character, float seconds) {
        view = character;
        delay = seconds;
    }
};

/// Show an effect over a character's head.
struct CharacterTopFxShow {
    const Engine::Template* prefab = nullptr;
    Ecs::Entity entity;

    void Init(const Engine::Template* effect, Ecs::Entity character) {
        prefab = effect;
        entity = character;
    }
};

/// Remove the effect over a character's head.
struct CharacterTopFxHide {
    Ecs::Entity entity;
};

struct CharacterTopFx {
    Engine::ObjectRef transform; ///< The effect instance.
    Engine::ObjectRef target;    ///< The head it follows.
};

} // namespace Client::Components
