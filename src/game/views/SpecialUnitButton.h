#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/views/ViewsFwd.h"

#include <string>

namespace Engine {
class UiImage;
}

namespace Client {

/// The lobby's special unit offer: the unit's icon, the offer face (whose first child is the advert
/// icon), the granted face and a glow behind the button. Bound to "specUnit.icon",
/// "specUnit.preview", "specUnit.active" and "specUnit.fx" below the button's widget.
class SpecialUnitButton : public Engine::Behaviour {
public:
    enum class State { Preview = 0, Active = 1 };

    void Bind();
    Engine::SceneObject* backgroundFxObject() const;
    void SetState(State state);
    void SetUnitSprite(const std::string& sprite);
    /// Shows or hides the advert icon of the offer face.
    void SetPreviewAdIconActive(bool active);

private:
    Engine::Ref<Engine::UiImage> _unitIconImage;
    Engine::ObjectRef _previewState;
    Engine::ObjectRef _activeState;
    Engine::Ref<UiBurstFx> _backgroundFx;
};

} // namespace Client
