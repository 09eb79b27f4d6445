#include "game/core/ServicesInit.h"

#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Service.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/core/settings/PlayerSettings.h"
#include "game/services/AppLovin.h"
#include "game/services/NetServicesInit.h"

namespace Client {

void ServicesInit::Awake() {
    Engine::Runtime& runtime = GetRuntime();
    if (!Tavrine::Service<SaveService>::IsRegistered()) {
        auto utility = std::make_unique<Tavrine::SaveUtility>(runtime.GetPaths().PersistentDataPath());
        Tavrine::Service<SaveService>::Set(std::make_unique<SaveService>(SaveService::Load(*utility)));
        Tavrine::Service<Tavrine::SaveUtility>::Set(std::move(utility));
    }
    if (!Tavrine::Service<SettingsService>::IsRegistered()) {
        if (Engine::Audio* audio = Engine::Audio::Of(runtime))
            Tavrine::Service<SettingsService>::Set(
                std::make_unique<SettingsService>(runtime.GetPaths().PersistentDataPath(), *audio));
        else
            Engine::Log::Error("ServicesInit: the runtime has no audio; the settings are not read");
    }
    if (!Tavrine::Service<NetServicesInit>::IsRegistered()) {
        if (!netServicesPrefab) {
            Engine::Log::Error("ServicesInit.netServicesPrefab is missing");
        } else {
            Engine::SceneObject& services = runtime.Scenes().Instantiate(*netServicesPrefab);
            runtime.Scenes().DontDestroyOnLoad(services);
            Tavrine::Service<NetServicesInit>::Set(services.GetBehaviour<NetServicesInit>());
            Tavrine::Service<AppLovin>::Set(services.GetBehaviour<AppLovin>());
        }
    }
    runtime.GetTime().targetFrameRate = 60;
}

} // namespace Client
