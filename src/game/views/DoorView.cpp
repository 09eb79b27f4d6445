/*
 * Swaps the whole door for a damaged leaf at the first hit, then shakes that leaf and lays marks
 * on it as health falls. MakeDamageStages builds the leaf and marks once; ShowDamage wakes them
 * and refills the shake timer, which Update runs down. Without a first damage stage there is no
 * leaf, and hits change nothing.
 */
#include "game/views/DoorView.h"

#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Client {
namespace {

const glm::vec3 kBreakCentre{0, 0.9f, 0}; ///< Where the splinters start, above the door's foot.

} // namespace

void DoorView::Update() {
    Engine::SceneObject* leaf = _leaf.Get();
    if (!leaf || _shake <= 0)
        return;
    // Stopping at exactly zero makes the last swing 0, so the leaf ends at `_rest` before later
    // frames return early.
    _shake = std::max(0.0f, _shake - Shared().Get<Engine::Time>().deltaTime);
    // A swing of about 12 Hz that dies away over the shake.
    const float swing = std::sin(_shake * 75.0f) * kShakeMetres * (_shake / kShakeSeconds);
    leaf->SetLocalPosition(_rest + glm::vec3(swing, 0, swing * 0.5f));
}

void DoorView::Start() {
    MakeDamageStages();
}

void DoorView::MakeDamageStages() {
    if (_leaf.Get() || damageStages.empty() || !damageStages.front())
        return;
    Engine::SceneManager& scenes = Shared().Get<Engine::SceneManager>();
    Engine::SceneObject& leaf = scenes.Instantiate(*damageStages.front(), &Object());
    const Engine::SceneObject* place = intactParts.empty() ? nullptr : intactParts.front().Get();
    _rest = place ? place->LocalPosition() : glm::vec3(0);
    leaf.SetLocalPosition(_rest);
    _markObjects.clear();
    _markObjects.reserve(damageStages.size() - 1);
    for (std::size_t stage = 1; stage < damageStages.size(); ++stage) {
        Engine::SceneObject* mark = nullptr;
        if (const Engine::Template* prefab = damageStages[stage]) {
            mark = &scenes.Instantiate(*prefab, &leaf);
            mark->SetActive(false);
        }
        // A stage without a template still adds a null entry, so mark n stays paired with stage n
        // + 1.
        _markObjects.emplace_back(mark);
    }
    leaf.SetActive(false);
    _leaf = &leaf;
}

void DoorView::ShowDamage(float healthFraction) {
    MakeDamageStages();
    Engine::SceneObject* leaf = _leaf.Get();
    if (!leaf)
        return;
    if (!_hit) {
        for (const Engine::ObjectRef& part : intactParts)
            if (Engine::SceneObject* object = part.Get())
                object->SetActive(false);
        leaf->SetActive(true);
        _hit = true;
    }
    _shake = kShakeSeconds;
    const std::size_t marks = damageStages.size() - 1;
    const float lost = 1.0f - std::clamp(healthFraction, 0.0f, 1.0f);
    // With 3 marks, health 0.5 gives 0.5 * 4 = 2 marks; at zero health the product is 4 and the
    // minimum holds it at 3. The small addend keeps rounding from missing a step.
    const auto due = std::min(marks, std::size_t(lost * float(marks + 1) + 1e-4f));
    // `_marks` only grows, so a later call with more health hides nothing.
    for (; _marks < due; ++_marks)
        if (Engine::SceneObject* mark = _markObjects[_marks].Get())
            mark->SetActive(true);
}

void DoorView::Break() {
    if (breakFx)
        Shared().Get<Engine::SceneManager>().Instantiate(*breakFx).SetPosition(Object().Position() +
                                                                               kBreakCentre);
}

} // namespace Client
