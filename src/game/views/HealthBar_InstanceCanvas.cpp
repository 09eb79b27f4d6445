/*
 * Remembers the last fill value and passes it on unclamped to the world bar, if set.
 */
#include "game/views/HealthBar_InstanceCanvas.h"

#include "engine/render/WorldBar.h"

namespace Client {

void HealthBar_InstanceCanvas::SetFillAmount(float value) {
    _fillAmount = value;
    if (Engine::WorldBar* bar = barImage.Get())
        bar->fillAmount = value;
}

} // namespace Client
