/*
 * Eases the slingshot's pouch between rest and full pull and keeps the bands attached to it.
 * SetStretched just records the target and tells the animator; LateUpdate moves `_pull` towards
 * it, places the pouch and then the bands, which need the pouch's new position.
 */
#include "game/views/SlingshotView.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Client {
namespace {

constexpr std::int32_t isStretchedId = Engine::ParameterId("isStretched");

// Starts and ends with zero slope, so the pouch does not jerk: 0.25 gives about 0.156.
float SmoothStep(float t) {
    return t * t * (3 - 2 * t);
}

} // namespace

void SlingshotView::Awake() {
    // Taken before any pull, as LateUpdate measures each offset from it.
    if (Engine::SceneObject* p = pouch.Get())
        _pouchRest = p->LocalPosition();
    PlaceBands();
}

void SlingshotView::SetStretched(bool stretched) {
    _stretched = stretched;
    if (Engine::Animator* animator = animatorr.Get())
        animator->SetBool(isStretchedId, stretched);
}

void SlingshotView::LateUpdate() {
    // The share of the full move made this frame: 0.03 s of 0.12 s is 0.25. The lower bound avoids
    // a division by zero.
    const float step = Shared().Get<Engine::Time>().deltaTime / std::max(stretchTime, 1e-3f);
    _pull = std::clamp(_pull + (_stretched ? step : -step), 0.f, 1.f);
    if (Engine::SceneObject* p = pouch.Get())
        p->SetLocalPosition(_pouchRest + glm::vec3(0, -0.3f, -1) * stretchPull * SmoothStep(_pull));
    PlaceBands();
}

void SlingshotView::PlaceBands() {
    Engine::SceneObject* p = pouch.Get();
    if (!p)
        return;
    const std::size_t count = std::min(bands.size(), bandTips.size());
    for (std::size_t i = 0; i < count; ++i) {
        Engine::SceneObject* band = bands[i].Get();
        Engine::SceneObject* tip = bandTips[i].Get();
        if (!band || !tip)
            continue;
        // Each band leaves its tip for the pouch's side nearest to it.
        const glm::vec3 side = p->TransformPoint({tip->LocalPosition().x < 0 ? -0.16f : 0.16f, 0, 0});
        const glm::vec3 from = tip->Position();
        const float length = glm::distance(from, side);
        // Too short to give LookAt a direction.
        if (length < 1e-4f)
            continue;
        // Centred between its ends and scaled by the distance, which fits a band model one unit
        // long in z under an unscaled parent.
        band->SetPosition((from + side) / 2.f);
        band->LookAt(side);
        band->SetLocalScale({1, 1, length});
    }
}

} // namespace Client
