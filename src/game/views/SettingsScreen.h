#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Ecs {
class World;
}

namespace Client {

class UiClickAction;

/// The settings screen's widgets: the close button "settings.close" and the privacy label
/// "settings.privacy", which reopens the consent screen.
class SettingsScreen : public Engine::Behaviour {
public:
    Engine::ObjectRef closeButton;
    Engine::Ref<UiClickAction> privacyLabelClickAction;

    /// Binds the fields to the widgets below the screen's object.
    void Bind();
};

/// An open settings screen: shows it while it lives; the close button destroys its object, the
/// privacy label asks for the consent screen.
class SettingsScreenBehaviour : public Engine::Behaviour {
public:
    void Init(SettingsScreen& settingsScreen, Ecs::World& ecsWorld);

    void Start() override;
    void OnDestroy() override;

private:
    void OnCloseButtonClick();
    void OnPrivacyLabelClick();

    Engine::Ref<SettingsScreen> _settingsScreen;
    Ecs::World* _ecsWorld = nullptr;
    int _closeSubscription = 0;
    int _privacySubscription = 0;
};

} // namespace Client
