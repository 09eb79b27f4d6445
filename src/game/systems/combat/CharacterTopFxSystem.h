#pragma once

#include "ecs/System.h"

namespace Tavrine {
class PoolService;
}

namespace Client {

/// Effects over characters' heads: hides (back to the fx pool), shows (from it) and keeps each over
/// its anchor. Commands for a character that shows nothing yet, or already shows an effect, wait.
class CharacterTopFxSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    Tavrine::PoolService* _poolService = nullptr;
};

} // namespace Client
