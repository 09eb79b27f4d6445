#include "app/LostProgress.h"

#include "app/GameOptions.h"
#include "engine/analytics/OutsideServices.h"
#include "game/core/Service.h"
#include "game/core/save/SaveUtility.h"

#include <cstdio>

int ReportLostEvents(Engine::Runtime& runtime) {
    const Engine::OutsideServices* services = Engine::OutsideServices::Find(runtime);
    if (!services || services->reporter.LostCount() == 0)
        return 0;
    std::fprintf(stderr, "slingshot: %llu analytics events of this run could not be written to %s\n",
                 static_cast<unsigned long long>(services->reporter.LostCount()),
                 services->reporter.File().string().c_str());
    return kExitProgressLost;
}

int ReportLostSave() {
    const Tavrine::SaveUtility* save = Tavrine::Service<Tavrine::SaveUtility>::Get(false);
    if (!save || save->LastFailure().empty())
        return 0;
    std::fprintf(stderr, "slingshot: the progress of this run is not saved: %s\n",
                 save->LastFailure().c_str());
    return kExitProgressLost;
}
