#pragma once

#include "ecs/System.h"

namespace Engine {
class SceneManager;
}
namespace Tavrine {
class SaveUtility;
}

namespace Client {

struct LevelGroupConfig;
struct LevelSaves;
class SaveService;

/// Turns the level commands into scene loads across the level groups, and saves at every load.
class LevelGroupLoadSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    LevelSaves* _levelState = nullptr;
    const LevelGroupConfig* _levelGroupConfig = nullptr;
    SaveService* _saveService = nullptr;
    Tavrine::SaveUtility* _saveUtility = nullptr;
    Engine::SceneManager* _scenes = nullptr;
};

} // namespace Client
