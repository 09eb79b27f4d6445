#pragma once

#include "ecs/System.h"

#include <string_view>

namespace Engine {
class ContentLibrary;
class Template;
} // namespace Engine

namespace Tavrine {
class PoolService;
}

namespace Client {

class SceneData;
struct CharacterProjectileConfig;
struct UpgradePopupConfig;
struct UpgradeSaves;

namespace Components {
struct Slingshot;
}

/// Loads the slingshot: the projectiles of the queue item a SlingshotCreateProjectileCmd names,
/// one per units-upgrade level plus one, taken from the pools and placed in the sling.
class SlingshotCreateProjectineSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void CreateStone(Components::Slingshot& c, int projectileCount);
    void CreateArrow(Components::Slingshot& c, int projectileCount);
    void CreateCharacter(Components::Slingshot& c, std::string_view characterPrefab, int projectileCount);
    /// The template a projectile config names, or nullptr (logged).
    const Engine::Template* ProjectileTemplate(const CharacterProjectileConfig& config,
                                               std::string_view kind) const;

    const SceneData* _sceneData = nullptr;
    const UpgradeSaves* _upgradeSaves = nullptr;
    const UpgradePopupConfig* _upgradePopupConfig = nullptr;
    Tavrine::PoolService* _pools = nullptr;
    const Engine::ContentLibrary* _library = nullptr;
};

} // namespace Client
