#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class WorldBar;
}

namespace Client {

/// The bar over a character's head. The world bar it fills turns to the camera by itself.
class HealthBar_InstanceCanvas : public Engine::Behaviour {
public:
    Engine::Ref<Engine::WorldBar> barImage; ///< The bar whose fill shows the health.

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float value);

private:
    float _fillAmount = 1;
};

} // namespace Client
