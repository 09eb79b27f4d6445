#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <array>
#include <string>

namespace Engine {
class UiImage;
struct UiMaterial;
} // namespace Engine

namespace Client {

/// The in-play strip of the next three items the slingshot shoots, with the reload bar under the
/// first and the two tinted marks that tell an ordinary item from the special unit. Bound to
/// "queue.slot0".."queue.slot2", "queue.barFill", "queue.tint1" and "queue.tint2" below its widget.
class SlingshotQueuePopup : public Engine::Behaviour {
public:
    static constexpr int kSlotCount = 3;

    const Engine::UiMaterial* greyscaleMaterial = nullptr; ///< The first icon's look while reloading.

    void Bind();
    void SetActive(bool active);
    void SetSlotSprite(int slot, const std::string& sprite);
    /// 0: an ordinary item (first mark white, second orange); 1: the special unit (swapped);
    /// any other value changes nothing.
    void SetColorState(int state);
    void SetBarFillAmount(float amount);
    /// The first icon in its own colours when `normal`, grey otherwise.
    void SetFirstSlotIconGrayState(bool normal);

private:
    std::array<Engine::Ref<Engine::UiImage>, kSlotCount> _slotIcons;
    Engine::Ref<Engine::UiImage> _barImage;
    Engine::Ref<Engine::UiImage> _colorStateIcon1;
    Engine::Ref<Engine::UiImage> _colorStateIcon2;
};

} // namespace Client
