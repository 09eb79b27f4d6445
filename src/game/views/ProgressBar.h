#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class UiImage;
}

namespace Client {

/// A bar whose fill image shows a value between two fill amounts. Bound to the first image below
/// its widget that is filled (the bar's fill).
class ProgressBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UiImage> barImage;
    float fillAmountMin = 0; ///< The fill shown at 0. [Limit: 0..1]
    float fillAmountMax = 1; ///< The fill shown at 1. [Limit: 0..1]

    void Bind();
    /// Shows `value`, clamped to 0..1.
    void SetFillAmount(float value);
    float FillAmount() const;
};

} // namespace Client
