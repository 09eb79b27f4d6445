#pragma once

#include "ecs/System.h"
#include "ecs/World.h"

namespace Tavrine {
class SaveUtility;
}

namespace Client {

class AppLovin;
class CanvasView;
class SaveService;
struct NetServiceSaves;

/// The consent screen: opened once where the advertising service needs consent (or on request from
/// the settings screen), closed by "gdrp.accept", which records the acceptance, saves it at once and
/// tells the advertising service. A saved acceptance is told to the service at every lobby check.
class GdrpSystem : public Ecs::System {
public:
    void Inject(const Ecs::Shared& shared) override;
    void Run(Ecs::Systems& systems) override;

private:
    void CheckShow(Ecs::World& world);
    void Show(Ecs::World& world);
    void Update(Ecs::World& world);
    void SaveAcceptance();

    NetServiceSaves* _netServiceSaves = nullptr;
    AppLovin* _appLovin = nullptr;
    CanvasView* _canvasView = nullptr;
    SaveService* _saveService = nullptr;
    Tavrine::SaveUtility* _saveUtility = nullptr;
};

} // namespace Client
