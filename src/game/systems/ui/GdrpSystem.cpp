/*
 * Runs the consent dialogue as a chain of entities: a check command may raise a show command, a
 * show command becomes a GdrpScreen entity, and that entity waits for the accept click. The
 * GdrpScreen entity is what marks the screen as open, so clicks are looked at only while one
 * exists. Accepting sets the saved flag, hides the screen, informs AppLovin and writes the save.
 */
#include "game/systems/ui/GdrpSystem.h"

#include "ecs/Shared.h"
#include "ecs/Systems.h"
#include "ecs/World.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "game/components/Gdrp.h"
#include "game/core/save/NetServiceSaves.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"
#include "game/services/AppLovin.h"
#include "game/views/CanvasView.h"
#include "game/views/GameWidgets.h"

#include <string>

namespace Client {

using namespace Components;

void GdrpSystem::Inject(const Ecs::Shared& shared) {
    _netServiceSaves = &shared.Get<NetServiceSaves>();
    _appLovin = &shared.Get<AppLovin>();
    _canvasView = &shared.Get<CanvasView>();
    _saveService = &shared.Get<SaveService>();
    _saveUtility = &shared.Get<Tavrine::SaveUtility>();
}

void GdrpSystem::Run(Ecs::Systems& systems) {
    Ecs::World& world = systems.GetWorld();
    // In this order a check that finds consent missing opens the screen within the same run.
    CheckShow(world);
    Show(world);
    Update(world);
}

void GdrpSystem::CheckShow(Ecs::World& world) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<GdrpCheckShowCmd>>()) {
        // The flag is set in Update on acceptance, so true means that the player has already
        // accepted, and the screen is not opened by this check.
        if (_netServiceSaves->isGdrpFirstShow)
            _appLovin->SetHasUserConsent(true); // the service forgets between runs; the save does not
        else if (_appLovin->needShowGdrp())
            world.Get<GdrpScreenShowCmd>(world.NewEntity());
        world.DelEntity(e);
    }
}

void GdrpSystem::Show(Ecs::World& world) {
    for (Ecs::Entity e : world.Filter<Ecs::Inc<GdrpScreenShowCmd>>()) {
        world.Get<GdrpScreen>(world.NewEntity());
        if (Engine::SceneObject* screen = _canvasView->gdrpScreen.Get())
            screen->SetActive(true);
        world.DelEntity(e);
    }
}

void GdrpSystem::Update(Ecs::World& world) {
    Ecs::Filter& screens = world.Filter<Ecs::Inc<GdrpScreen>>();
    if (screens.Empty())
        return;
    bool accepted = false;
    // The click is only read, not deleted, so other systems still see it.
    for (Ecs::Entity e : world.Filter<Ecs::Inc<Engine::UiClickEvent>>())
        accepted = accepted || world.Get<Engine::UiClickEvent>(e).widgetName == Widgets::gdrpAccept;
    if (!accepted)
        return;
    // Several show commands may have left several GdrpScreen entities; one click closes them all.
    for (Ecs::Entity e : screens) {
        _netServiceSaves->isGdrpFirstShow = true;
        if (Engine::SceneObject* screen = _canvasView->gdrpScreen.Get())
            screen->SetActive(false);
        _appLovin->SetHasUserConsent(true);
        world.DelEntity(e);
    }
    // Saved once, after the loop, when the flag is already set. A failed save is logged, and the
    // acceptance then holds only in memory.
    SaveAcceptance();
}

void GdrpSystem::SaveAcceptance() {
    if (Engine::Status saved = _saveService->Save(*_saveUtility); !saved)
        Engine::Log::Error("GdrpSystem: {}", saved.Err().Text());
}

} // namespace Client
