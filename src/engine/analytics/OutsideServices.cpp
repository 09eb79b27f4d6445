/*
 * Builds the set of reporting services, ties it to a runtime and supplies the templates of their
 * scene objects. Install puts the set in the runtime's shared store, where each
 * OutsideServiceObject looks it up on waking, so it has to run before those objects wake. From
 * then on a frame stage calls Update, which drives the social service's delayed initialisation.
 */
#include "engine/analytics/OutsideServices.h"

#include "engine/Runtime.h"
#include "engine/analytics/OutsideServiceObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <memory>

namespace Engine {
namespace {

Template ObjectTemplate(std::string name, OutsideServiceObject::Kind kind) {
    return Template(std::move(name),
                    [kind](SceneObject& root) { root.AddBehaviour<OutsideServiceObject>(kind); });
}

} // namespace

OutsideServices::OutsideServices(std::filesystem::path eventsFile, std::string runId, const Time* clock,
                                 const OutsideServicesSettings& settings)
    : reporter(std::move(eventsFile), std::move(runId), clock),
      social(settings.socialInitSeconds, settings.socialInitFails) {}

std::filesystem::path OutsideServices::EventsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics" / "events.jsonl";
}

OutsideServices& OutsideServices::Install(Runtime& runtime, const OutsideServicesSettings& settings,
                                          std::string runId) {
    // Asked before Add, after which the lookup would find the new services. Only the first install
    // adds the stage; a second one would update the services twice a frame.
    bool first = runtime.Shared().Find<OutsideServices>() == nullptr;
    OutsideServices& services = runtime.Shared().Add<OutsideServices>(
        EventsFile(runtime.GetPaths().PersistentDataPath()), std::move(runId), &runtime.GetTime(), settings);
    if (first)
        runtime.AddStage(FrameStage::Services, [&runtime](float) {
            // Looked up anew each frame instead of captured, since a later Install replaces the
            // services and a kept reference would dangle.
            if (OutsideServices* installed = runtime.Shared().Find<OutsideServices>())
                installed->Update(runtime.GetTime().realtimeSinceStartup);
        });
    return services;
}

const Template& OutsideServices::EventReporterTemplate() {
    static const Template tmpl = ObjectTemplate("EventReporter", OutsideServiceObject::Kind::EventReporter);
    return tmpl;
}

const Template& OutsideServices::GameAnalyticsTemplate() {
    static const Template tmpl = ObjectTemplate("GameAnalytics", OutsideServiceObject::Kind::GameAnalytics);
    return tmpl;
}

const Template& OutsideServices::AttributionTemplate() {
    static const Template tmpl = ObjectTemplate("Attribution", OutsideServiceObject::Kind::Attribution);
    return tmpl;
}

} // namespace Engine
