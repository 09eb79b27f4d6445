#include "app/OutsideServicesSetup.h"

#include "engine/Runtime.h"
#include "engine/ads/AdsSdk.h"
#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"

#include <filesystem>

int InstallOutsideServices(Engine::Runtime& runtime, const std::string& adsFile, bool headless,
                           std::string& error) {
    std::filesystem::path file =
        adsFile.empty() ? runtime.GetPaths().ContentDir() / "ads.json" : std::filesystem::path(adsFile);
    std::string shown = adsFile.empty() ? "ads.json" : adsFile;
    if (!adsFile.empty() && !std::filesystem::is_regular_file(file)) {
        error = "--ads: there is no file \"" + adsFile + "\"";
        return 2;
    }
    auto loaded = Engine::AdsSettings::Load(file, shown);
    if (!loaded) {
        error = (adsFile.empty() ? "" : "--ads: ") + loaded.Err().Text();
        return 1;
    }
    const Engine::AdsSettings& settings = loaded.Value();
    Engine::AdsSdk::Install(runtime, settings, headless);
    Engine::OutsideServices& services =
        Engine::OutsideServices::Install(runtime, settings.services, Engine::EventReporter::NewRunId());
    Engine::Log::Info("Advertising settings from {}; analytics events to {} (run {})", file.string(),
                      services.reporter.File().string(), services.reporter.RunId());
    return 0;
}
