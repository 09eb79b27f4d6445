/*
 * Fills the process-wide registry with the save, the settings and the outside-services object.
 * Each group is guarded by its own registration check, so a repeated wake-up creates only what is
 * still unregistered and sets the frame rate again.
 */
#include "game/core/ServicesInit.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Service.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/services/AppLovin.h"
#include "game/services/NetServicesInit.h"

namespace Client {

void ServicesInit::Awake() {
    Engine::SharedObjects& shared = Shared();
    const Engine::Paths& paths = shared.Get<Engine::Paths>();
    Engine::SceneManager& scenes = shared.Get<Engine::SceneManager>();
    if (!Tavrine::Service<SaveService>::IsRegistered()) {
        auto utility = std::make_unique<Tavrine::SaveUtility>(paths.PersistentDataPath());
        // The save is loaded through the utility, so the utility is made first. Handing over its
        // unique_ptr afterwards does not move the object itself.
        Tavrine::Service<SaveService>::Set(std::make_unique<SaveService>(SaveService::Load(*utility)));
        Tavrine::Service<Tavrine::SaveUtility>::Set(std::move(utility));
    }
    if (!Tavrine::Service<SettingsService>::IsRegistered()) {
        // Without audio nothing is registered, so a later wake-up tries again.
        if (Engine::Audio* audio = shared.Find<Engine::Audio>())
            Tavrine::Service<SettingsService>::Set(
                std::make_unique<SettingsService>(paths.PersistentDataPath(), *audio));
        else
            Engine::Log::Error("ServicesInit: the runtime has no audio; the settings are not read");
    }
    if (!Tavrine::Service<NetServicesInit>::IsRegistered()) {
        if (!netServicesPrefab) {
            Engine::Log::Error("ServicesInit.netServicesPrefab is missing");
        } else {
            Engine::SceneObject& services = scenes.Instantiate(*netServicesPrefab);
            // The registry holds plain pointers into this object and does not own it, so it has to
            // outlive the scene that created it.
            scenes.DontDestroyOnLoad(services);
            Tavrine::Service<NetServicesInit>::Set(services.GetBehaviour<NetServicesInit>());
            Tavrine::Service<AppLovin>::Set(services.GetBehaviour<AppLovin>());
        }
    }
    shared.Get<Engine::Time>().targetFrameRate = 60;
}

} // namespace Client
