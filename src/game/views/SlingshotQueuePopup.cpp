/*
 * Paints the strip of upcoming items, its reload bar and its two marks. Bind collects the images
 * and the grey material, and the setters write straight to them, passing over an image that is
 * missing. No queue state is kept here, so the caller has to set each slot again when the queue
 * moves on.
 */
#include "game/views/SlingshotQueuePopup.h"

#include "engine/core/SharedObjects.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiWorld.h"
#include "game/views/GameWidgets.h"
#include "game/views/WidgetBinding.h"

#include <glm/vec4.hpp>

namespace Client {
namespace {

constexpr const char* kView = "SlingshotQueuePopup";
const glm::vec4 kWhite{1, 1, 1, 1};
// Channels run from 0 to 1, so the 8-bit values 190 and 63 become about 0.745 and 0.247.
const glm::vec4 kOrange{1, 190 / 255.0f, 63 / 255.0f, 1};

void Tint(const Engine::Ref<Engine::UiImage>& image, glm::vec4 color) {
    if (Engine::UiImage* i = image.Get())
        i->color = color;
}

} // namespace

void SlingshotQueuePopup::Bind() {
    using namespace WidgetBinding;
    // Without a UI world the material keeps its default null, and the first icon then gets null in
    // both of its states.
    if (Engine::UiWorld* world = Shared().Find<Engine::UiWorld>())
        greyscaleMaterial = world->FindMaterial("grayscale");
    const Engine::SceneObject& root = Object();
    for (int i = 0; i < kSlotCount; ++i)
        _slotIcons[std::size_t(i)] = Get<Engine::UiImage>(root, Widgets::queueSlots[std::size_t(i)], kView);
    _barImage = Get<Engine::UiImage>(root, Widgets::queueBarFill, kView);
    _colorStateIcon1 = Get<Engine::UiImage>(root, Widgets::queueTint1, kView);
    _colorStateIcon2 = Get<Engine::UiImage>(root, Widgets::queueTint2, kView);
}

void SlingshotQueuePopup::SetActive(bool active) {
    Object().SetActive(active);
}

// `slot` must be 0 to 2. Anything else makes at() throw std::out_of_range, including -1, which
// turns into a huge index in the cast.
void SlingshotQueuePopup::SetSlotSprite(int slot, const std::string& sprite) {
    if (Engine::UiImage* image = _slotIcons.at(std::size_t(slot)).Get())
        image->sprite = sprite;
}

void SlingshotQueuePopup::SetColorState(int state) {
    if (state == 0) {
        Tint(_colorStateIcon1, kWhite);
        Tint(_colorStateIcon2, kOrange);
    } else if (state == 1) {
        Tint(_colorStateIcon1, kOrange);
        Tint(_colorStateIcon2, kWhite);
    }
}

void SlingshotQueuePopup::SetBarFillAmount(float amount) {
    if (Engine::UiImage* image = _barImage.Get())
        image->SetFillAmount(amount);
}

// A null material takes the grey one off again.
void SlingshotQueuePopup::SetFirstSlotIconGrayState(bool normal) {
    if (Engine::UiImage* image = _slotIcons[0].Get())
        image->SetMaterial(normal ? nullptr : greyscaleMaterial);
}

} // namespace Client
