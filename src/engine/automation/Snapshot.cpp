#include "engine/automation/Snapshot.h"

#include "engine/Runtime.h"
#include "engine/core/TextFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiWorld.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace Engine {

SnapshotSources& SnapshotSources::Of(Runtime& runtime) {
    Scene& persistent = runtime.Scenes().Persistent();
    if (SnapshotSources* sources = persistent.Feature<SnapshotSources>())
        return *sources;
    return persistent.AddFeature<SnapshotSources>();
}

void SnapshotSources::RegisterWorld(const Ecs::World& world) {
    std::erase_if(_worldIds, [](std::uint32_t id) { return Ecs::FindWorld(id) == nullptr; });
    if (std::find(_worldIds.begin(), _worldIds.end(), world.Id()) == _worldIds.end())
        _worldIds.push_back(world.Id());
}

void SnapshotSources::UnregisterWorld(const Ecs::World& world) {
    std::erase(_worldIds, world.Id());
}

std::string SnapshotWriter::Build(Runtime& runtime) {
    using nlohmann::json;
    json root;
    root["time"] = runtime.GetTime().time;
    root["frame"] = runtime.GetTime().frameCount;
    root["scene"] = runtime.Scenes().Active().Name();

    json widgets = json::array();
    if (UiWorld* ui = UiWorld::Of(runtime)) {
        ui->Layout();
        for (UiCanvas* canvas : ui->Canvases()) {
            canvas->ForEachVisible([&](UiElement& element) {
                const SceneObject& object = element.Object();
                json widget;
                widget["name"] = object.Name();
                widget["path"] = canvas->Object().Name() + "/" + object.PathFrom(canvas->Object());
                if (const UiLabel* label = object.GetBehaviour<UiLabel>())
                    widget["text"] = label->text;
                if (const UiImage* image = object.GetBehaviour<UiImage>();
                    image && image->fill != UiImage::Fill::None)
                    widget["fill"] = image->fillAmount;
                widgets.push_back(std::move(widget));
            });
        }
    }
    root["widgets"] = std::move(widgets);

    std::map<std::string, std::size_t> counts;
    SnapshotSources::Of(runtime).ForEachWorld([&](const Ecs::World& world) {
        world.ForEachComponentType(
            [&](std::string_view type, std::size_t count) { counts[std::string(type)] += count; });
    });
    json entities = json::object();
    for (const auto& [type, count] : counts)
        entities[type] = count;
    root["entities"] = std::move(entities);
    return root.dump(2) + "\n";
}

bool SnapshotWriter::Write(Runtime& runtime, const std::filesystem::path& file, std::string& error) {
    return WriteTextFile(file, Build(runtime), error);
}

} // namespace Engine
