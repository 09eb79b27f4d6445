#pragma once

#include "ecs/System.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace Engine {
class ContentLibrary;
class SceneManager;
class Template;
} // namespace Engine

namespace Tavrine {
class PoolService;
}

namespace Client {

class SceneData;
struct CharacterProjectileConfig;
struct Config;
struct UpgradePopupConfig;
struct UpgradeSaves;

namespace Components {
struct Slingshot;
}

/// Loads the slingshot: the projectiles of the queue item a SlingshotCreateProjectileCmd names,
/// one per units-upgrade level plus one, taken from the pools and placed in the sling. When the level
/// loads, the pools are given enough idle stones and arrows for the volleys of a battle.
class SlingshotCreateProjectineSystem : public Ecs::System {
public:
    /// Volleys of stones, and of arrows, that the pools hold idle from the level's start.
    static constexpr int kVolleysReserved = 4;

    void Inject(const Ecs::Shared& shared) override;
    void Init(Ecs::Systems& systems) override;
    void Run(Ecs::Systems& systems) override;

private:
    /// What loading a unit needs of its character template.
    struct UnitTemplate {
        bool isCharacter = false;                  ///< The root carries a CharacterView.
        const Engine::Template* ragdoll = nullptr; ///< Its `characterRagdollPrefab`.
        std::optional<glm::vec3> rabberOffset;     ///< Its own place in the sling, when it has one.
    };

    /// Projectiles of one shot: one per units-upgrade level (up to the upgrade's cap) plus one.
    int ProjectilesPerShot() const;
    void CreateStone(Components::Slingshot& c, int projectileCount);
    void CreateArrow(Components::Slingshot& c, int projectileCount);
    void CreateCharacter(Components::Slingshot& c, std::string_view characterPrefab, int projectileCount);
    /// The template a projectile config names, or nullptr (logged).
    const Engine::Template* ProjectileTemplate(const CharacterProjectileConfig& config,
                                               std::string_view kind) const;
    /// The unit fields of a character template, read once per template.
    UnitTemplate ReadUnitTemplate(const Engine::Template& prefab);

    const SceneData* _sceneData = nullptr;
    const UpgradeSaves* _upgradeSaves = nullptr;
    const UpgradePopupConfig* _upgradePopupConfig = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    const Engine::ContentLibrary* _library = nullptr;
    const Config* _config = nullptr;
    Engine::SceneManager* _scenes = nullptr;
    Engine::ObjectRef _templateShelf; ///< Inactive holder of the instances templates are read from.
    std::unordered_map<const Engine::Template*, UnitTemplate> _units;
};

} // namespace Client
