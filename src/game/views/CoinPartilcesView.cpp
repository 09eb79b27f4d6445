/*
 * Supplies the coin flight with pictures, end points and the motion curve, while moving the coins
 * is left to the caller. Bind fills the layer, the pictures and the destinations that the other
 * methods read. While these are empty, Instantiate returns null, TargetPosition returns false and
 * ToParent passes x and y through unchanged. The index into the pictures and destinations is the
 * coin kind.
 */
#include "game/views/CoinPartilcesView.h"

#include "engine/core/SharedObjects.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiWorld.h"
#include "game/views/GameWidgets.h"
#include "game/views/WidgetBinding.h"

#include <algorithm>

namespace Client {
namespace {
constexpr const char* kView = "CoinPartilcesView";
} // namespace

void CoinPartilcesView::Bind() {
    using namespace WidgetBinding;
    parent = &Object();
    // Clearing first lets Bind run again without doubling the entries and shifting the kinds.
    prefabs.clear();
    targetPositions.clear();
    if (auto* coin = Get<Engine::UiImage>(Object(), Widgets::coinsCoin, kView)) {
        prefabs.emplace_back(coin);
        coin->Object().SetActive(false); // a template, never shown itself
    }
    // Destinations may lie outside the coin layer, so the search starts at the topmost parent.
    const Engine::SceneObject* interface = &Object();
    while (interface->Parent())
        interface = interface->Parent();
    // One entry is added per name, found or not, so that later kinds keep their index;
    // TargetPosition tests for the empty ones.
    for (const std::string& name : targetNames)
        targetPositions.emplace_back(Find(*interface, name, kView));
}

float CoinPartilcesView::EvaluateMoveCurve(float time) const {
    if (moveCurve.empty())
        return std::clamp(time, 0.0f, 1.0f);
    if (time <= moveCurve.front().x)
        return moveCurve.front().y;
    // With the default keys, time 0.5 falls between (0.35, 0.12) and (0.7, 0.5): 0.12 + 0.38 *
    // 0.15 / 0.35 is about 0.28. The divisor can't be 0, even with duplicate key times, because
    // time is at least a.x and below b.x here.
    for (std::size_t i = 1; i < moveCurve.size(); ++i)
        if (time < moveCurve[i].x) {
            const glm::vec2 a = moveCurve[i - 1], b = moveCurve[i];
            return a.y + (b.y - a.y) * (time - a.x) / (b.x - a.x);
        }
    return moveCurve.back().y;
}

glm::vec2 CoinPartilcesView::ToParent(const glm::vec3& world) const {
    const Engine::SceneObject* layer = parent.Get();
    return layer ? glm::vec2(layer->InverseTransformPoint(world)) : glm::vec2(world);
}

// Goes from the 3D world to screen pixels, from there to the canvas's place in interface space,
// and then to the layer's units. Without a camera or canvas, the point is treated as if it were
// already in interface space.
glm::vec2 CoinPartilcesView::WorldToParent(const glm::vec3& world) const {
    Engine::RenderWorld* render = Shared().Find<Engine::RenderWorld>();
    Engine::SceneCamera* camera = render ? render->MainCamera() : nullptr;
    const Engine::SceneObject* layer = parent.Get();
    Engine::UiElement* element = layer ? layer->GetBehaviour<Engine::UiElement>() : nullptr;
    Engine::UiCanvas* canvas = element ? Engine::UiWorld::CanvasOf(*element) : nullptr;
    if (!camera || !canvas)
        return ToParent(world);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // Screen pixels and window pixels agree: both count from the bottom-left corner.
    return ToParent(canvas->PixelToWorld(glm::vec2(screen)));
}

Engine::SceneObject* CoinPartilcesView::Instantiate(int id, glm::vec2 position) const {
    Engine::SceneObject* layer = parent.Get();
    // The test for a negative id comes before the cast, which would turn -1 into a huge index.
    if (!layer || id < 0 || std::size_t(id) >= prefabs.size() || !prefabs[std::size_t(id)])
        return nullptr;
    const Engine::UiImage& prefab = *prefabs[std::size_t(id)];
    const Engine::UiElement* prefabRect = prefab.Object().GetBehaviour<Engine::UiElement>();
    // The coin is a new object rather than a copy of the hidden template. Only the name, size,
    // sprite, colour and aspect flag are taken over, so any further property of the picture has to
    // be copied here as well.
    Engine::SceneObject& coin = layer->GetScene().CreateObject(prefab.Object().Name(), layer);
    auto& rect = coin.AddBehaviour<Engine::UiElement>();
    if (prefabRect)
        rect.sizeDelta = prefabRect->sizeDelta;
    rect.anchoredPosition = position;
    auto& image = coin.AddBehaviour<Engine::UiImage>();
    image.sprite = prefab.sprite;
    image.color = prefab.color;
    image.preserveAspect = prefab.preserveAspect;
    coin.SetLocalPosition({position, 0});
    return &coin;
}

bool CoinPartilcesView::TargetPosition(int id, glm::vec2& position) const {
    if (id < 0 || std::size_t(id) >= targetPositions.size() || !targetPositions[std::size_t(id)])
        return false;
    // Worked out anew on each call, so a destination that has moved is followed. On failure
    // `position` is left untouched.
    position = ToParent(targetPositions[std::size_t(id)]->Position());
    return true;
}

} // namespace Client
