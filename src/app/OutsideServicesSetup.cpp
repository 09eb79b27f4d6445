/*
 * Loads the advertising settings, then installs the advertising SDK and the outside services from
 * them. A fault in the settings returns before either is installed.
 */
#include "app/OutsideServicesSetup.h"

#include "engine/Runtime.h"
#include "engine/ads/AdsSdk.h"
#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"

#include <filesystem>

Engine::Status InstallOutsideServices(Engine::Runtime& runtime, const std::string& adsFile, bool headless) {
    std::filesystem::path file =
        adsFile.empty() ? runtime.GetPaths().ContentDir() / "ads.json" : std::filesystem::path(adsFile);
    // This is the name given to the loader beside the real path: the plain file name for the
    // default, or the path as it was typed.
    std::string shown = adsFile.empty() ? "ads.json" : adsFile;
    auto loaded = Engine::AdsSettings::Load(file, shown);
    if (!loaded)
        return loaded.Err();
    const Engine::AdsSettings& settings = loaded.Value();
    Engine::AdsSdk::Install(runtime, settings, headless);
    Engine::OutsideServices& services =
        Engine::OutsideServices::Install(runtime, settings.services, Engine::EventReporter::NewRunId());
    Engine::Log::Info("Advertising settings from {}; analytics events to {} (run {})", file.string(),
                      services.reporter.File().string(), services.reporter.RunId());
    return {};
}
