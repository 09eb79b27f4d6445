#pragma once

#include "ecs/Entity.h"
#include "engine/render/RenderHandles.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/config/CharacterConfig.h"
#include "game/core/config/CharacterProjectileConfig.h"
#include "game/views/ViewsFwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class NavAgent;
class SkinnedCharacterRenderer;
class Template;
} // namespace Engine

namespace Client {

class EyeArea;

/// The material called `name` of the renderer `owner` runs under; empty headless, and when the
/// name is unknown (logged with the owner's name).
Engine::MaterialHandle FindMaterial(const Engine::Behaviour& owner, const std::string& name);

/// What a blow of a character issues.
enum class UnitAttackType { None = 0, Remote = 1, Melee = 2 };
/// Which brain a character gets.
enum class CharacterAiType { Attacking = 0, Bard = 1 };

/// Extra renderers of a character that switch to their dead materials at death.
struct CharacterMaterialSetter {
    struct Item {
        Engine::Ref<Engine::SkinnedCharacterRenderer> renderer;
        std::string material; ///< Name of the material in the material library.
    };
    std::vector<Item> items;

    /// Gives every item's renderer its material, in order.
    void Apply(const Engine::Behaviour& owner) const;
};

/// The root of every character template: the references the combat systems work through, the
/// template's stats, and the entity of the character made from it.
class CharacterView : public Engine::Behaviour {
public:
    enum class DieType { Default = 0, Horseman1 = 1 };

    Engine::Ref<Engine::Animator> animator; ///< The body's animator. Required.
    Engine::ObjectRef blowPoint;            ///< Where blows show their effect and shots start.
    Engine::Ref<Engine::NavAgent> navAgent; ///< Moves the character on the navigation mesh. Required.
    Engine::Ref<Engine::SkinnedCharacterRenderer> bodyMeshRenderer; ///< Team and dead materials. Required.
    DieType dieType = DieType::Default;
    UnitAttackType unitAttackType = UnitAttackType::None;
    CharacterAiType aiType = CharacterAiType::Attacking;
    float meeleAttackDistance = 1;         ///< Attack reach, metres; also the eye area's radius. [Limit: > 0]
    std::int32_t damage = 10;              ///< Melee damage of one blow before upgrades. [Limit: >= 0]
    std::int32_t health = 100;             ///< Starting and maximum health before upgrades. [Limit: > 0]
    bool attackOnlyDoor = false;           ///< Never targets soldiers, only the door.
    bool useIncreaseDamageAbility = false; ///< Adds damage to the blows of allies around it.
    CharacterMaterialSetter deadMaterialSetter;
    Engine::ObjectRef topFxPoint;                 ///< Anchor of effects over the head; the view when absent.
    Engine::Ref<Engine::Animator> animalAnimator; ///< A mount's animator, mirrored; optional.
    Engine::Ref<HealthBar_InstanceCanvas> healthBar; ///< Optional.
    Engine::Ref<EyeArea> eyeArea;                    ///< Optional.
    Engine::ObjectRef arrowParent; ///< Where stuck arrows go on a body that is not humanoid.
    CharacterConfig config;        ///< Per-template slingshot offset.
    std::string deadMaterial;      ///< Body material after death, by name; optional.
    const Engine::Template* characterRagdollPrefab = nullptr; ///< The rag-doll shot from the slingshot.
    /// The missile of a Remote character; shared by every instance of the template, so that an arrow
    /// in flight keeps its configuration after its archer's body is gone.
    std::shared_ptr<const CharacterProjectileConfig> projectile;
    const Engine::Template* bardFxForAlly = nullptr; ///< Shown over the allies this character boosts.
    Ecs::Entity ecsEntity;                           ///< The character's entity, written at creation.

    /// Sets a trigger on the animator and on the mount's.
    void SetTrigger(std::int32_t id);
    /// Sets a boolean on the animator and on the mount's.
    void SetBool(std::int32_t id, bool value);
    /// Puts the view's own object (not its children) on `layer`.
    void SetLayer(int layer);
    void SetBodyMaterial(Engine::MaterialHandle material);
    /// The dead material on the body when set, then the extra renderers' dead materials.
    void SetDeadMaterial();
    /// Where an arrow that hits the body sticks.
    Engine::SceneObject& GetArrowParent() const;
    bool CanOverrideSlingshotRabberOffset() const { return config.useOverrideSlingshotRabberOffset; }
    glm::vec3 GetSlingshotRabberOffset() const { return config.slingshotRabberOffset; }

    /// What the template lacks of the parts every character needs, or empty when it is complete.
    std::string MissingParts() const;
};

} // namespace Client
