/*
 * Teaches the content registry to turn JSON entries into the game's behaviours. Work happens in
 * two stages: a reader checks an entry and yields a step, and the step later adds the behaviour to
 * an object and fills it. The reader lambdas share ownership of their field tables, so the tables
 * outlast the registering function. Values that come from the process are read through a reference
 * to GameAssets when an instance is built, so that struct must outlive every later build. Checks
 * on a whole entry, such as the canvas against its layout, run in the reader, before any object
 * gets the behaviour.
 */
#include "game/core/GameContent.h"

#include "engine/anim/Animator.h"
#include "engine/content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/UiWorld.h"
#include "game/core/AppInitStartup.h"
#include "game/core/CombatContent.h"
#include "game/core/GameStartup.h"
#include "game/core/ServicesInit.h"
#include "game/views/CanvasView.h"
#include "game/views/CharacterRagdoll.h"
#include "game/views/CharacterRagdoll2.h"
#include "game/views/CharacterRagdollWrapper.h"
#include "game/views/EnemyWavePoint.h"
#include "game/views/GameWidgets.h"
#include "game/views/ProjectileStone.h"
#include "game/views/SceneData.h"
#include "game/views/SlingshotView.h"
#include "game/views/TrailView.h"
#include "game/views/TrajectoryLine.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Client {
namespace {

/// A behaviour read with a field table whose instances also get what `bind` gives them.
template <class T>
Engine::FieldTable<T>& Bound(Engine::ContentRegistry& registry, std::string type,
                             std::function<void(T&)> bind) {
    // The registered reader holds this table through the shared pointer, which keeps the returned
    // reference valid while the reader exists. Callers add fields after registration and the
    // reader still sees them, because it looks at the table only when an entry is read. All fields
    // must therefore be in place before the first read.
    auto table = std::make_shared<Engine::FieldTable<T>>();
    registry.RegisterBehaviour(
        std::move(type),
        [table, bind](const Engine::JsonNode& entry, Engine::LoadContext& context) -> Engine::ObjectStep {
            auto apply = table->Read(entry, context, "type");
            // Both functions are captured by value, so the step does not depend on the JSON entry
            // and can run for more than one object.
            return [apply, bind](Engine::SceneObject& object, Engine::InstanceContext& instance) {
                T& behaviour = object.AddBehaviour<T>();
                // The process's values go in first, so a field of the entry that sets the same
                // member wins.
                bind(behaviour);
                apply(behaviour, instance);
            };
        },
        typeid(T));
    return *table;
}

/// A template name that must name a template of the content, kept as a name.
template <class T>
Engine::FieldTable<T>& TemplateName(Engine::FieldTable<T>& table, std::string key, std::string T::*member,
                                    Engine::Need need) {
    // The lookup happens once, while the entry is read; the inner lambda owns a copy of the name,
    // and building an instance only assigns a string.
    return table.Custom(
        std::move(key), need, [member](const Engine::JsonNode& node, Engine::LoadContext& context) {
            const std::string name = context.TemplateNamed(node).name;
            return typename Engine::FieldTable<T>::Apply(
                [member, name](T& target, Engine::InstanceContext&) { target.*member = name; });
        });
}

// SlingshotView calls this twice, for `arrowConfig` and `stoneConfig`, so both records accept the
// same keys. Each call makes a separate table.
std::shared_ptr<const Engine::FieldTable<CharacterProjectileConfig>> ProjectileConfigTable() {
    auto table = std::make_shared<Engine::FieldTable<CharacterProjectileConfig>>();
    table->Field("damage", &CharacterProjectileConfig::damage)
        .Field("useParabolicTrajectory", &CharacterProjectileConfig::useParabolicTrajectory)
        .Field("needDestroyOnCollision", &CharacterProjectileConfig::needDestroyOnCollision);
    // A projectile cannot do without its own template, while a missing trail is accepted; both go
    // through TemplateName, so a trail that is given must still name a template.
    TemplateName(*table, "prefab", &CharacterProjectileConfig::prefab, Engine::Need::Required);
    TemplateName(*table, "trailPrefab", &CharacterProjectileConfig::trailPrefab, Engine::Need::Optional);
    return table;
}

// Describes the nested `cameraConfig` record of SceneData. It is a plain record and not a
// behaviour, so it is handed to Record and never registered by a type name.
std::shared_ptr<const Engine::FieldTable<CameraConfig>> CameraConfigTable() {
    auto table = std::make_shared<Engine::FieldTable<CameraConfig>>();
    table->Field("sensitivity", &CameraConfig::sensitivity)
        .Field("smoothModifier", &CameraConfig::smoothModifier)
        .Field("maxAngleHorizontal", &CameraConfig::maxAngleHorizontal)
        .Field("maxAngleVertical", &CameraConfig::maxAngleVertical);
    return table;
}

constexpr float kLightestBone = 0.01f, kHeaviestBone = 1000; ///< Kilograms of a rag-doll bone's body.

// Both rag-doll behaviours use this for their `bones`, so a change here alters the format of both.
// `radius`, `height`, `axis` and `size` are keys of every bone, whichever `shape` it picks;
// `shape` takes only the three lower-case words listed.
std::shared_ptr<const Engine::FieldTable<RagdollBone>> RagdollBoneTable() {
    auto table = std::make_shared<Engine::FieldTable<RagdollBone>>();
    table->Field("bone", &RagdollBone::bone, Engine::Need::Required)
        .Field("parent", &RagdollBone::parent)
        .Enum("shape", &RagdollBone::shape,
              {{"capsule", RagdollBone::Shape::Capsule},
               {"box", RagdollBone::Shape::Box},
               {"sphere", RagdollBone::Shape::Sphere}})
        .Field("radius", &RagdollBone::radius)
        .Field("height", &RagdollBone::height)
        .Field("axis", &RagdollBone::axis)
        .Field("size", &RagdollBone::size)
        .Field("center", &RagdollBone::center)
        .Range("mass", &RagdollBone::mass, kLightestBone, kHeaviestBone)
        .Field("swing1", &RagdollBone::swing1)
        .Field("swing2", &RagdollBone::swing2)
        .Field("twist", &RagdollBone::twist);
    return table;
}

// One pose format serves two places: the required `state` of CharacterRagdoll2 and the wrapper's
// `ragdoll2SlingshotState`.
std::shared_ptr<const Engine::FieldTable<CharacterRagdoll2State>> RagdollPoseTable() {
    auto table = std::make_shared<Engine::FieldTable<CharacterRagdoll2State>>();
    table->Field("rotations", &CharacterRagdoll2State::rotations)
        .Field("positions", &CharacterRagdoll2State::positions)
        .Field("ragdollName", &CharacterRagdoll2State::ragdollName);
    return table;
}

// Both rag-doll kinds must list their bones, and CharacterRagdoll2 must also carry a pose. Some
// keys differ from their members: `blendBones` fills `blendBoneNames` and `blendPosition` fills
// `blendPositionNames`, so renaming a member leaves the content files valid, but renaming a key
// does not.
void RegisterRagdolls(Engine::ContentRegistry& registry) {
    registry.Behaviour<CharacterRagdoll>("CharacterRagdoll")
        .Field("animator", &CharacterRagdoll::animator)
        .Field("standUpDuration", &CharacterRagdoll::standUpDuration)
        .Record<RagdollBone>("bones", &CharacterRagdoll::bones, RagdollBoneTable(), Engine::Need::Required);
    registry.Behaviour<CharacterRagdoll2>("CharacterRagdoll2")
        .Field("startPuppetActive", &CharacterRagdoll2::startPuppetActive)
        .Field("blendBones", &CharacterRagdoll2::blendBoneNames)
        .Field("blendPosition", &CharacterRagdoll2::blendPositionNames)
        .Record<CharacterRagdoll2State>("state", &CharacterRagdoll2::state, RagdollPoseTable(),
                                        Engine::Need::Required)
        .Record<RagdollBone>("bones", &CharacterRagdoll2::bones, RagdollBoneTable(), Engine::Need::Required);
    registry.Behaviour<CharacterRagdollWrapper>("CharacterRagdollWrapper")
        .Field("checkVelocityBone", &CharacterRagdollWrapper::checkVelocityBone)
        .Record<CharacterRagdoll2State>("ragdoll2SlingshotState",
                                        &CharacterRagdollWrapper::ragdoll2SlingshotState, RagdollPoseTable());
}

/// The scene's wave points; an empty element is reported and left empty, and the level set-up
/// skips it, so one broken entry does not keep the game from starting.
Engine::FieldTable<SceneData>::Reader WavePointsReader() {
    // Works in three stages: paths are resolved when the entry is read, the vector is sized when
    // the instance is filled, and the pointers are looked up in a deferred step. Positions are
    // kept throughout: a list of A, null, B becomes three paths with an empty middle one, then the
    // pointers A, nullptr, B.
    return [](const Engine::JsonNode& node, Engine::LoadContext& context) {
        std::vector<std::optional<Engine::ObjectPath>> paths;
        for (std::size_t i = 0; i < node.Size(); ++i) {
            const Engine::JsonNode element = node.At(i);
            if (element.IsNull()) {
                Engine::Log::Warning("{}: at {}: SceneData.enemyWavePoints[] Null element", element.File(),
                                     element.Path());
                // The empty path holds the place of the null element, so the elements after it
                // keep their index.
                paths.emplace_back();
            } else {
                paths.emplace_back(context.Path(element, typeid(EnemyWavePoint)));
            }
        }
        return Engine::FieldTable<SceneData>::Apply(
            [paths](SceneData& data, Engine::InstanceContext& instance) {
                // Every slot exists and is null before the deferred step writes by index; a path
                // that finds no object simply leaves its slot null.
                data.enemyWavePoints.assign(paths.size(), nullptr);
                // The lookup waits because a listed wave point may not be built yet when SceneData
                // is. The lambda copies the paths but refers to `data` and `instance`, so both
                // must stay where they are until it has run.
                instance.Later([&data, paths, &instance] {
                    for (std::size_t i = 0; i < paths.size(); ++i)
                        if (paths[i])
                            if (Engine::SceneObject* object = instance.Find(*paths[i]))
                                data.enemyWavePoints[i] = object->GetBehaviour<EnemyWavePoint>();
                });
            });
    };
}

/// A level releases enemies from at least one active wave point of those its SceneData lists;
/// without one the level could never be won.
void RequireActiveWavePoint(const Engine::JsonNode& entry, Engine::LoadContext& context) {
    // Gathers every candidate in one list, the single point first. With `enemyWavePoint` A and a
    // list of B, null, C, it holds A, B, C. Nulls are skipped here just as WavePointsReader leaves
    // them empty.
    std::vector<Engine::ObjectPath> points;
    if (auto single = entry.Find("enemyWavePoint"))
        points.push_back({single->String()});
    std::optional<Engine::JsonNode> list = entry.Find("enemyWavePoints");
    // The test of `list` in the loop condition covers an entry without `enemyWavePoints`, which
    // runs no iterations.
    for (std::size_t i = 0; list && i < list->Size(); ++i)
        if (!list->At(i).IsNull())
            points.push_back({list->At(i).String()});
    // The requirement is made even when no point was gathered, so a level that lists none is not
    // let off. The mark's text must be the one the EnemyWavePoint reader sets, which is why both
    // use kActiveWavePoint.
    context.RequireMarked(list ? *list : entry, std::move(points), std::string(kActiveWavePoint),
                          "a level with at least one active wave point (an EnemyWavePoint whose isActive is "
                          "true) among enemyWavePoint and enemyWavePoints");
}

/// The scene's canvas names a layout of the interface, and the layout has every widget the canvas
/// and the code bind, as the canvas will bind them.
void CheckCanvasView(const Engine::JsonNode& entry, Engine::LoadContext& context,
                     const Engine::FieldTable<CanvasView>::Apply& apply, const Engine::UiWorld& ui) {
    // A scratch view receives the entry's fields, so the check sees the names an instance would
    // have, including the class's defaults for keys the entry leaves out.
    CanvasView names;
    // There is no scene object behind this context. That suffices because the canvas table holds
    // only names; a field that refers to an object would have nothing to resolve against here.
    Engine::InstanceContext none(context.Library(), nullptr, {});
    apply(names, none);
    const Engine::UiLayout* layout = ui.FindLayout(names.layout);
    // The lines below dereference `layout`, so they rely on Fail not returning.
    if (!layout)
        entry["layout"].Fail("the name of an interface layout (ui/<name>.json)");
    // The binding check reports by status; turning its error into a JsonException makes it stop
    // the reading of the entry.
    if (Engine::Status bound = CheckCanvasBindings(names, *layout, entry.File(), entry.Path()); !bound)
        throw Engine::JsonException(bound.Err());
}

} // namespace

// The lambdas below keep `assets` by reference, and the canvas reader keeps the `ui` pointer, so
// both must live as long as content is read and built. A null `ui` only switches off the layout
// check.
void RegisterGameContent(Engine::ContentRegistry& registry, GameAssets& assets, const Engine::UiWorld* ui) {
    Bound<ServicesInit>(registry, "ServicesInit", [&assets](ServicesInit& s) {
        // The pointer leads into the optional inside `assets`, so resetting that optional would
        // invalidate it for instances already built. An empty optional gives nullptr.
        s.netServicesPrefab = assets.netServicesPrefab ? &*assets.netServicesPrefab : nullptr;
    });
    Bound<AppInitStartup>(registry, "AppInitStartup",
                          [&assets](AppInitStartup& s) { s.config = &assets.config; });
    Bound<GameStartup>(registry, "GameStartup",
                       [&assets](GameStartup& s) {
                           // Configuration and sounds are handed over as pointers, so later
                           // changes to them are visible to the behaviour; `library` is taken as
                           // it stands when the instance is built.
                           s.config = &assets.config;
                           s.soundMoments = &assets.soundMoments;
                           s.library = assets.library;
                       })
        .Field("sceneData", &GameStartup::sceneData, Engine::Need::Required)
        .Field("canvasView", &GameStartup::canvasView, Engine::Need::Required);

    // SceneData gets its own reader because one rule spans two fields, which a table of single
    // fields cannot express. `doorHealth` starts at 1, so a door of 0 health lies outside its
    // range.
    auto sceneData = std::make_shared<Engine::FieldTable<SceneData>>();
    sceneData->Field("cameraTransform", &SceneData::cameraTransform, Engine::Need::Required)
        .Field("slingshotView", &SceneData::slingshotView, Engine::Need::Required)
        .Field("enemyWavePoint", &SceneData::enemyWavePoint)
        .Custom("enemyWavePoints", Engine::Need::Optional, WavePointsReader())
        .Field("door", &SceneData::door, Engine::Need::Required)
        .Range("doorHealth", &SceneData::doorHealth, 1, std::numeric_limits<int>::max())
        .Record<CameraConfig>("cameraConfig", &SceneData::cameraConfig, CameraConfigTable())
        .Field("stoneFx", &SceneData::stoneFx)
        .Field("arrowHitFx", &SceneData::arrowHitFx)
        .Field("slingshotCreateProjectileFx", &SceneData::slingshotCreateProjectileFx)
        .Field("projectileTrailPrefab", &SceneData::projectileTrailPrefab)
        .Field("projectileSpecUnitTrailPrefab", &SceneData::projectileSpecUnitTrailPrefab)
        .Field("characterBlowFx", &SceneData::characterBlowFx);
    registry.RegisterBehaviour(
        "SceneData",
        [sceneData](const Engine::JsonNode& entry, Engine::LoadContext& context) -> Engine::ObjectStep {
            auto apply = sceneData->Read(entry, context, "type");
            // Comes after the table has read the entry, so the fields have been through their own
            // readers before the rule across them is applied.
            RequireActiveWavePoint(entry, context);
            return [apply](Engine::SceneObject& object, Engine::InstanceContext& instance) {
                apply(object.AddBehaviour<SceneData>(), instance);
            };
        },
        typeid(SceneData));
    // Apart from `layout`, the keys fill members ending in Name or Names: the canvas stores widget
    // names, and CheckCanvasView compares them with the layout.
    auto canvas = std::make_shared<Engine::FieldTable<CanvasView>>();
    canvas->Field("layout", &CanvasView::layout, Engine::Need::Required)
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
    registry.RegisterBehaviour(
        "CanvasView",
        [canvas, ui, &assets](const Engine::JsonNode& entry,
                              Engine::LoadContext& context) -> Engine::ObjectStep {
            auto apply = canvas->Read(entry, context, "type");
            // The same `apply` serves the check and the real instances, so what is checked is what
            // will be built.
            if (ui)
                CheckCanvasView(entry, context, apply, *ui);
            return [apply, &assets](Engine::SceneObject& object, Engine::InstanceContext& instance) {
                CanvasView& view = object.AddBehaviour<CanvasView>();
                // The table has no key for this member, so the configuration is its only source
                // here.
                view.privacyUrl = assets.config.adsConfig.privacyUrl;
                apply(view, instance);
            };
        },
        typeid(CanvasView));
    // The keys are matched as spelled, including `animatorr`, `characterrRabberOffset` and
    // `trajectotyMarkerGroundMask`; correcting one here would break content that uses it.
    registry.Behaviour<SlingshotView>("SlingshotView")
        .Field("animatorr", &SlingshotView::animatorr)
        .Field("throwForce", &SlingshotView::throwForce)
        .Field("cooldownDuration", &SlingshotView::cooldownDuration)
        .Field("arrowScatter", &SlingshotView::arrowScatter)
        .Field("stretchedStateDurationMin", &SlingshotView::stretchedStateDurationMin)
        .Record<CharacterProjectileConfig>("arrowConfig", &SlingshotView::arrowConfig,
                                           ProjectileConfigTable(), Engine::Need::Required)
        .Record<CharacterProjectileConfig>("stoneConfig", &SlingshotView::stoneConfig,
                                           ProjectileConfigTable(), Engine::Need::Required)
        .Field("characterrRabberOffset", &SlingshotView::characterrRabberOffset)
        .Field("rabberPoint", &SlingshotView::rabberPoint, Engine::Need::Required)
        .Field("trajectoryView", &SlingshotView::trajectoryView, Engine::Need::Required)
        .Mask("trajectotyMarkerGroundMask", &SlingshotView::trajectotyMarkerGroundMask)
        .Field("trajectoryMarker", &SlingshotView::trajectoryMarker, Engine::Need::Required)
        .Field("needEditorBreakOnShot", &SlingshotView::needEditorBreakOnShot)
        .Field("pouch", &SlingshotView::pouch)
        .Field("bands", &SlingshotView::bands)
        .Field("bandTips", &SlingshotView::bandTips)
        .Field("stretchPull", &SlingshotView::stretchPull)
        .Field("stretchTime", &SlingshotView::stretchTime);
    registry.Behaviour<TrajectoryLine>("TrajectoryLine")
        .Field("lineRenderer", &TrajectoryLine::lineRenderer, Engine::Need::Required);
    registry.Behaviour<View::ProjectileStone>("ProjectileStone")
        .Field("rigidbody", &View::ProjectileStone::rigidbody)
        .Field("explodeRadius", &View::ProjectileStone::explodeRadius);
    RegisterCombatContent(registry);
    // Has no fields: an entry only adds the behaviour to its object.
    registry.Behaviour<TrailView>("TrailView");
    RegisterRagdolls(registry);
}

} // namespace Client
