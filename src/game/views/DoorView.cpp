#include "game/views/DoorView.h"

#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Client {
namespace {

const glm::vec3 kBreakCentre{0, 0.9f, 0}; ///< Where the splinters start, above the door's foot.

} // namespace

void DoorView::Awake() {
    if (const Engine::SceneObject* part = leaf.Get())
        _rest = part->LocalPosition();
    for (const Engine::ObjectRef& stage : damageStages)
        if (Engine::SceneObject* object = stage.Get())
            object->SetActive(false);
}

void DoorView::Update() {
    Engine::SceneObject* part = leaf.Get();
    if (!part || _shake <= 0)
        return;
    _shake = std::max(0.0f, _shake - GetRuntime().GetTime().deltaTime);
    // A swing of about 12 Hz that dies away over the shake.
    const float left = _shake / kShakeSeconds;
    const float swing = std::sin(_shake * 75.0f) * kShakeMetres * left;
    part->SetLocalPosition(_rest + glm::vec3(swing, 0, swing * 0.5f));
}

void DoorView::ShowDamage(float healthFraction) {
    _shake = kShakeSeconds;
    const float lost = 1.0f - std::clamp(healthFraction, 0.0f, 1.0f);
    const auto shown =
        std::min(damageStages.size(), std::size_t(lost * float(damageStages.size() + 1) + 1e-4f));
    for (std::size_t i = _stagesShown; i < shown; ++i)
        if (Engine::SceneObject* stage = damageStages[i].Get())
            stage->SetActive(true);
    _stagesShown = std::max(_stagesShown, shown);
}

void DoorView::Break() {
    if (Engine::SceneObject* part = leaf.Get())
        part->SetLocalPosition(_rest);
    if (breakFx)
        GetRuntime().Scenes().Instantiate(*breakFx).SetPosition(Object().Position() + kBreakCentre);
}

} // namespace Client
