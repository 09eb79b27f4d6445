#include "game/core/GameContent.h"

#include "engine/content/ContentRegistry.h"
#include "game/core/AppInitStartup.h"
#include "game/core/GameStartup.h"
#include "game/core/ServicesInit.h"
#include "game/views/CanvasView.h"
#include "game/views/EnemyWavePoint.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"
#include "game/views/TrailView.h"

#include <functional>
#include <memory>

namespace Client {
namespace {

/// A behaviour read with a field table whose instances also get what `bind` gives them.
template <class T>
Engine::FieldTable<T>& Bound(Engine::ContentRegistry& registry, std::string type,
                             std::function<void(T&)> bind) {
    auto table = std::make_shared<Engine::FieldTable<T>>();
    registry.RegisterBehaviour(
        std::move(type),
        [table, bind](const Engine::JsonNode& entry, Engine::LoadContext& context) -> Engine::ObjectStep {
            auto apply = table->Read(entry, context, "type");
            return [apply, bind](Engine::SceneObject& object, Engine::InstanceContext& instance) {
                T& behaviour = object.AddBehaviour<T>();
                bind(behaviour);
                apply(behaviour, instance);
            };
        },
        typeid(T));
    return *table;
}

std::shared_ptr<const Engine::FieldTable<CameraConfig>> CameraConfigTable() {
    auto table = std::make_shared<Engine::FieldTable<CameraConfig>>();
    table->Field("sensitivity", &CameraConfig::sensitivity)
        .Field("smoothModifier", &CameraConfig::smoothModifier)
        .Field("maxAngleHorizontal", &CameraConfig::maxAngleHorizontal)
        .Field("maxAngleVertical", &CameraConfig::maxAngleVertical);
    return table;
}

} // namespace

void RegisterGameContent(Engine::ContentRegistry& registry, GameAssets& assets) {
    Bound<ServicesInit>(registry, "ServicesInit", [&assets](ServicesInit& s) {
        s.netServicesPrefab = assets.netServicesPrefab ? &*assets.netServicesPrefab : nullptr;
    });
    Bound<AppInitStartup>(registry, "AppInitStartup",
                          [&assets](AppInitStartup& s) { s.config = &assets.config; });
    Bound<GameStartup>(registry, "GameStartup",
                       [&assets](GameStartup& s) {
                           s.config = &assets.config;
                           s.soundMoments = &assets.soundMoments;
                       })
        .Field("sceneData", &GameStartup::sceneData, Engine::Need::Required)
        .Field("canvasView", &GameStartup::canvasView, Engine::Need::Required);

    registry.Behaviour<SceneData>("SceneData")
        .Field("cameraTransform", &SceneData::cameraTransform, Engine::Need::Required)
        .Field("slingshotView", &SceneData::slingshotView, Engine::Need::Required)
        .Field("enemyWavePoint", &SceneData::enemyWavePoint)
        .Field("enemyWavePoints", &SceneData::enemyWavePoints)
        .Field("door", &SceneData::door, Engine::Need::Required)
        .Field("doorHealth", &SceneData::doorHealth)
        .Record<CameraConfig>("cameraConfig", &SceneData::cameraConfig, CameraConfigTable());
    registry.Behaviour<CanvasView>("CanvasView")
        .Field("layout", &CanvasView::layout, Engine::Need::Required)
        .Field("lobbyScreen", &CanvasView::lobbyScreenName)
        .Field("tapToStartLabel", &CanvasView::tapToStartLabelName)
        .Field("gameScreen", &CanvasView::gameScreenName)
        .Field("failScreen", &CanvasView::failScreenName)
        .Field("gameHelpPopup", &CanvasView::gameHelpPopupName)
        .Field("winScreen", &CanvasView::winScreenName)
        .Field("upgradePopup", &CanvasView::upgradePopupName)
        .Field("levelGroupPopup", &CanvasView::levelGroupPopupName)
        .Field("specialUnitButton", &CanvasView::specialUnitButtonName)
        .Field("coinParticles", &CanvasView::coinParticlesName)
        .Field("winFx", &CanvasView::winFxNames)
        .Field("coinLabels", &CanvasView::coinLabelNames)
        .Field("levelLabels", &CanvasView::levelLabelNames);
    registry.Behaviour<SlingshotView>("SlingshotView");
    registry.Behaviour<EnemyWavePoint>("EnemyWavePoint");
    registry.Behaviour<TrailView>("TrailView");
}

} // namespace Client
