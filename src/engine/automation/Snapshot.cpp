/*
 * Builds a JSON picture of the running game from its clock, active scene, visible widgets, world
 * bars, entity counts and audio, and writes it to a file. SnapshotSources, kept among the
 * runtime's shared objects, is where ECS worlds and a game provider sign up; Build asks it for
 * their part. Services that do not exist give an empty or null value instead of an error, so a
 * snapshot can be taken without an interface or sound.
 */
#include "engine/automation/Snapshot.h"

#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/TextFile.h"
#include "engine/render/WorldBar.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using nlohmann::json;

/// A colour channel to four decimals: content writes 0.35, and the snapshot should say 0.35, not
/// the float's 0.3499999940395355.
double Channel(float value) {
    // Widening to double before rounding matters: 0.35f times 1e4 is about 3499.9999, rounds to
    // 3500 and divides to the double that prints as 0.35. Dividing as float would bring the long
    // digits back.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

/// Whether a press on the widget does something: it catches presses and reacts to them (a button
/// that cannot be used catches them and does nothing).
bool TakesPresses(const UiElement& element) {
    const UiButton* button = element.Object().GetBehaviour<UiButton>();
    // An element without a button passes on the first two tests alone.
    return element.raycastTarget && element.HandlesPointer() && (!button || button->interactable);
}

json Widget(const UiCanvas& canvas, const UiElement& element) {
    const SceneObject& object = element.Object();
    json widget;
    widget["name"] = object.Name();
    widget["path"] = canvas.Object().Name() + "/" + object.PathFrom(canvas.Object());
    widget["takesPresses"] = TakesPresses(element);
    // A key is missing when the object has no such behaviour, and null when it has one with
    // nothing set: no "material" at all without a graphic, "material": null for a graphic without
    // a material.
    if (const UiGraphic* graphic = object.GetBehaviour<UiGraphic>()) {
        const glm::vec4 c = graphic->color;
        widget["color"] = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
        widget["material"] = graphic->Material() ? json(graphic->Material()->name) : json(nullptr);
    }
    if (const UiImage* image = object.GetBehaviour<UiImage>()) {
        widget["sprite"] = image->sprite.empty() ? json(nullptr) : json(image->sprite);
        if (image->fill != UiImage::Fill::None)
            widget["fill"] = image->fillAmount;
    }
    if (const UiLabel* label = object.GetBehaviour<UiLabel>())
        widget["text"] = label->text;
    return widget;
}

json Widgets(Runtime& runtime) {
    json widgets = json::array();
    UiWorld* ui = runtime.Shared().Find<UiWorld>();
    if (!ui)
        return widgets;
    // Layout comes first so that the walk sees the interface as it stands now, not as last drawn.
    ui->Layout();
    for (UiCanvas* canvas : ui->Canvases())
        canvas->ForEachVisible([&](UiElement& element) { widgets.push_back(Widget(*canvas, element)); });
    return widgets;
}

/// The world bars drawn in the active scene, in the scene's order; a bar belongs to its parent
/// object (the character it floats over).
json WorldBars(Runtime& runtime) {
    json bars = json::array();
    runtime.Scenes().Active().ForEachObject([&](SceneObject& object) {
        const WorldBar* bar = object.GetBehaviour<WorldBar>();
        if (!bar || !bar->IsActiveAndEnabled())
            return;
        // A bar at the root of the scene has no parent and is listed under its own name.
        const SceneObject* owner = object.Parent() ? object.Parent() : &object;
        bars.push_back({{"owner", owner->Name()}, {"fill", bar->fillAmount}});
    });
    return bars;
}

json EntityCounts(const SnapshotSources* sources) {
    std::map<std::string, std::size_t> counts;
    if (sources)
        sources->ForEachWorld([&](const Ecs::World& world) {
            // Counts of the same type add up over the worlds: 3 in one and 2 in another give 5.
            world.ForEachComponentType(
                [&](std::string_view type, std::size_t count) { counts[std::string(type)] += count; });
        });
    json entities = json::object();
    for (const auto& [type, count] : counts)
        entities[type] = count;
    return entities;
}

/// The sounds started so far by name and count, the music playing and the two switches.
json AudioState(Runtime& runtime) {
    const Audio* audio = runtime.Shared().Find<Audio>();
    // Null tells a run without audio from one that has played nothing, which gives an empty
    // "sounds" object.
    if (!audio)
        return nullptr;
    json sounds = json::object();
    for (const auto& [name, count] : audio->PlayedCounts())
        sounds[name] = count;
    return {{"sounds", std::move(sounds)},
            {"music", audio->MusicPlaying()},
            {"effectsOn", audio->EffectsEnabled()},
            {"musicOn", audio->MusicEnabled()}};
}

} // namespace

SnapshotSources& SnapshotSources::Install(Runtime& runtime) {
    // A repeated call returns the instance already there, so earlier registrations are kept.
    return runtime.Shared().FindOrAdd<SnapshotSources>();
}

void SnapshotSources::RegisterWorld(const Ecs::World& world) {
    // Worlds are held by id, not by pointer, so one that was destroyed shows up as an id that
    // finds nothing and is dropped here. The search below keeps a world registered twice from
    // being counted twice.
    std::erase_if(_worldIds, [](std::uint32_t id) { return Ecs::FindWorld(id) == nullptr; });
    if (std::find(_worldIds.begin(), _worldIds.end(), world.Id()) == _worldIds.end())
        _worldIds.push_back(world.Id());
}

void SnapshotSources::UnregisterWorld(const Ecs::World& world) {
    std::erase(_worldIds, world.Id());
}

void SnapshotSources::ClearGame(const SnapshotGameProvider* provider) {
    // Only the current provider can clear itself. If B has replaced A, a late call from A leaves B
    // in place.
    if (_game == provider)
        _game = nullptr;
}

std::string SnapshotWriter::Build(Runtime& runtime) {
    json root;
    root["time"] = runtime.GetTime().time;
    root["frame"] = runtime.GetTime().frameCount;
    root["scene"] = runtime.Scenes().Active().Name();
    root["widgets"] = Widgets(runtime);
    root["worldBars"] = WorldBars(runtime);
    // Find adds nothing to the runtime, so taking a snapshot does not install the sources; a null
    // result is handled by both uses below.
    const SnapshotSources* sources = runtime.Shared().Find<SnapshotSources>();
    root["entities"] = EntityCounts(sources);
    root["audio"] = AudioState(runtime);
    // The "game" key appears only when a provider is set, and the provider fills an object that
    // starts empty.
    if (SnapshotGameProvider* provider = sources ? sources->Game() : nullptr) {
        json game = json::object();
        provider->FillGame(game);
        root["game"] = std::move(game);
    }
    return root.dump(2) + "\n";
}

Status SnapshotWriter::Write(Runtime& runtime, const std::filesystem::path& file) {
    return WriteTextFile(file, Build(runtime));
}

} // namespace Engine
