#pragma once

#include "ecs/System.h"

namespace Client {

class AppLovin;
class MoneyService;

/// Greys out each styled button whose price the balance does not cover, or whose rewarded video is
/// not ready; the look is only a look, the click still reaches whoever handles it.
class UiButtonSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    const MoneyService* _moneyService = nullptr;
    const AppLovin* _appLovin = nullptr;
};

} // namespace Client
