#pragma once

#include "ecs/System.h"

namespace Client {

class GameService;
class SceneData;
struct PlayerExperienceConfig;
struct PlayerSaves;
struct SpecialUnitButtonConfig;

/// Builds the slingshot's queue once per level (`Create`), and drops a single-use item once it
/// was fired (`UpdateQueueAfterShot`). The pipeline holds one instance of each.
class SlingshotQueueSystem : public Ecs::System {
public:
    enum class Method { Create = 0, UpdateQueueAfterShot = 1 };

    explicit SlingshotQueueSystem(Method method) : _method(method) {}

    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void Create(Ecs::Systems& systems);
    void UpdateQueueAfterShot(Ecs::Systems& systems);

    Method _method;
    const PlayerSaves* _playerSaves = nullptr;
    const PlayerExperienceConfig* _config = nullptr;
    const GameService* _gameService = nullptr;
    const SpecialUnitButtonConfig* _specialUnitButtonConfig = nullptr;
    const SceneData* _sceneData = nullptr;
};

} // namespace Client
