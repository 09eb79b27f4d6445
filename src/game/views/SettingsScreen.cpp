/*
 * Runs the settings window with two behaviours: one holds the widget references, the other shows
 * the window and reacts to its clicks. SettingsScreen::Bind and Init both have to run before
 * Start, which subscribes to the widgets just once. The close button destroys the second
 * behaviour's object, and OnDestroy then hides the window and ends the subscriptions.
 */
#include "game/views/SettingsScreen.h"

#include "ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElement.h"
#include "game/components/Gdrp.h"
#include "game/views/GameWidgets.h"
#include "game/views/UiClickAction.h"
#include "game/views/WidgetBinding.h"

namespace Client {
namespace {
constexpr const char* kView = "SettingsScreen";

Engine::UiElement* Element(const Engine::ObjectRef& object) {
    Engine::SceneObject* o = object.Get();
    return o ? o->GetBehaviour<Engine::UiElement>() : nullptr;
}

} // namespace

void SettingsScreen::Bind() {
    closeButton = WidgetBinding::Find(Object(), Widgets::settingsClose, kView);
    // The label gets its click action here, so a second Bind would add another one.
    if (Engine::SceneObject* privacy = WidgetBinding::Find(Object(), Widgets::settingsPrivacy, kView))
        privacyLabelClickAction = &privacy->AddBehaviour<UiClickAction>();
}

void SettingsScreenBehaviour::Init(SettingsScreen& settingsScreen, Ecs::World& ecsWorld) {
    _settingsScreen = &settingsScreen;
    // Kept as a plain pointer, so the world must outlive this behaviour.
    _ecsWorld = &ecsWorld;
}

void SettingsScreenBehaviour::Start() {
    SettingsScreen* screen = _settingsScreen.Get();
    if (!screen)
        return;
    screen->Object().SetActive(true);
    // The callbacks capture `this`, so the ids are kept for OnDestroy to remove them before the
    // behaviour is gone.
    if (Engine::UiElement* close = Element(screen->closeButton))
        _closeSubscription = close->OnPointerClick([this] { OnCloseButtonClick(); });
    if (UiClickAction* privacy = screen->privacyLabelClickAction.Get())
        _privacySubscription = privacy->Subscribe([this] { OnPrivacyLabelClick(); });
}

void SettingsScreenBehaviour::OnDestroy() {
    // If the screen has gone first, there is nothing left to hide or unsubscribe from.
    SettingsScreen* screen = _settingsScreen.Get();
    if (!screen)
        return;
    screen->Object().SetActive(false);
    if (Engine::UiElement* close = Element(screen->closeButton))
        close->Unsubscribe(_closeSubscription);
    if (UiClickAction* privacy = screen->privacyLabelClickAction.Get())
        privacy->Unsubscribe(_privacySubscription);
}

void SettingsScreenBehaviour::OnCloseButtonClick() {
    Object().GetScene().Manager().Destroy(Object());
}

void SettingsScreenBehaviour::OnPrivacyLabelClick() {
    // The request travels as a component on a new entity, so this class needs no reference to the
    // consent screen.
    if (_ecsWorld)
        _ecsWorld->Get<Components::GdrpScreenShowCmd>(_ecsWorld->NewEntity());
}

} // namespace Client
