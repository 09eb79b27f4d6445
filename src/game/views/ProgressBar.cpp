/*
 * Shows a value on a filled image by mapping 0..1 onto the range from fillAmountMin to
 * fillAmountMax. Bind picks the image that the other two methods use.
 */
#include "game/views/ProgressBar.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Client {
namespace {

// Tests the object itself before its children, depth first, so the widget's own filled image wins.
Engine::UiImage* FilledImage(Engine::SceneObject& object) {
    if (auto* image = object.GetBehaviour<Engine::UiImage>();
        image && image->fill != Engine::UiImage::Fill::None)
        return image;
    for (Engine::SceneObject* child : object.Children())
        if (Engine::UiImage* image = FilledImage(*child))
            return image;
    return nullptr;
}

} // namespace

void ProgressBar::Bind() {
    barImage = FilledImage(Object());
    if (!barImage.Get())
        Engine::Log::Error("ProgressBar: the widget \"{}\" has no filled image", Object().Name());
}

void ProgressBar::SetFillAmount(float value) {
    // NaN would pass through clamp, so non-finite input becomes 0. With limits 0.2 and 0.8, a
    // value of 0.25 gives a fill of 0.35.
    const float t = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (Engine::UiImage* image = barImage.Get())
        image->fillAmount = fillAmountMin + (fillAmountMax - fillAmountMin) * t;
}

// Returns the mapped fill, not the value once given to SetFillAmount.
float ProgressBar::FillAmount() const {
    const Engine::UiImage* image = barImage.Get();
    return image ? image->fillAmount : 0.0f;
}

} // namespace Client
