/*
 * Turns the JSON entries of character views, wave points, doors and smaller combat behaviours into
 * components on scene objects. The work has two phases: while content loads, a field table reads
 * and checks an entry and yields an apply step; when an object is instantiated, that step fills
 * the newly added behaviour. CharacterView and EnemyWavePoint register hand-written readers,
 * because they need checks that span fields or a mark on the load context. The other behaviours
 * declare their fields straight on the registry.
 */
#include "game/core/CombatContent.h"

#include "engine/anim/Animator.h"
#include "engine/content/ContentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/render/WorldBar.h"
#include "game/core/GameContent.h"
#include "game/views/CharacterAnim.h"
#include "game/views/CharacterView.h"
#include "game/views/DoorView.h"
#include "game/views/EnemyWavePoint.h"
#include "game/views/EyeArea.h"
#include "game/views/HealthBar_InstanceCanvas.h"

#include <memory>

namespace Client {
namespace {

using Engine::FieldTable;
using Engine::Need;

constexpr float kLongestWaveDelay = 3600; ///< Seconds; a longer wait is a typing slip.
constexpr int kMostSoldiersPerWave = 1000;

// Shared ownership lets a registered reader keep its table after the registering function has
// returned; a table on the stack would be gone by the time an entry is read.
template <class R> std::shared_ptr<FieldTable<R>> Table() {
    return std::make_shared<FieldTable<R>>();
}

std::shared_ptr<const FieldTable<CharacterProjectileConfig>> ProjectileTable() {
    auto table = Table<CharacterProjectileConfig>();
    // Only prefab must be given; a missile may go without a trail.
    table->Field("damage", &CharacterProjectileConfig::damage)
        .Field("useParabolicTrajectory", &CharacterProjectileConfig::useParabolicTrajectory)
        .Field("needDestroyOnCollision", &CharacterProjectileConfig::needDestroyOnCollision)
        .Field("prefab", &CharacterProjectileConfig::prefab, Need::Required)
        .Field("trailPrefab", &CharacterProjectileConfig::trailPrefab);
    return table;
}

std::shared_ptr<const FieldTable<CharacterConfig>> CharacterConfigTable() {
    auto table = Table<CharacterConfig>();
    table->Field("useOverrideSlingshotRabberOffset", &CharacterConfig::useOverrideSlingshotRabberOffset)
        .Field("slingshotRabberOffset", &CharacterConfig::slingshotRabberOffset);
    return table;
}

std::shared_ptr<const FieldTable<CharacterMaterialSetter>> MaterialSetterTable() {
    // Describes one element of the items array: an element has to carry both its renderer and its
    // material, so a half-filled pair is refused at load.
    auto item = Table<CharacterMaterialSetter::Item>();
    item->Field("renderer", &CharacterMaterialSetter::Item::renderer, Need::Required)
        .Field("material", &CharacterMaterialSetter::Item::material, Need::Required);
    auto table = Table<CharacterMaterialSetter>();
    table->Record<CharacterMaterialSetter::Item>("items", &CharacterMaterialSetter::items, item);
    return table;
}

/// The missile of a Remote character, read once and shared by every instance of the template.
FieldTable<CharacterView>::Reader ProjectileReader() {
    // The table is built once, when the reader is made, and moves into the closure, so reading
    // many characters reuses it.
    return [table = ProjectileTable()](const Engine::JsonNode& node, Engine::LoadContext& context) {
        CharacterProjectileConfig value;
        // Applying a table takes an instance context, but this runs during loading, before there
        // is an instance, so a placeholder without an object is passed.
        Engine::InstanceContext none(context.Library(), nullptr, {});
        table->Read(node, context)(value, none);
        auto shared = std::make_shared<const CharacterProjectileConfig>(value);
        // The per-instance step only copies a shared pointer. The pointee is const because a
        // change made through one character would show in the others of its template.
        return FieldTable<CharacterView>::Apply(
            [shared](CharacterView& view, Engine::InstanceContext&) { view.projectile = shared; });
    };
}

/// A mount's animator: the animator of that object that is not the body's own, so that a rider's
/// root may carry both.
FieldTable<CharacterView>::Reader AnimalAnimatorReader() {
    return [](const Engine::JsonNode& node, Engine::LoadContext& context) {
        const Engine::ObjectPath path = context.Path(node, typeid(Engine::Animator));
        return FieldTable<CharacterView>::Apply(
            [path](CharacterView& view, Engine::InstanceContext& instance) {
                // Deferred because the test below compares with view.animator, which the table's
                // own "animator" field fills, and because the path may lead to another object of
                // the instance. The closure holds view and instance by reference, so both must
                // still exist when it runs.
                instance.Later([&view, path, &instance] {
                    Engine::SceneObject* object = instance.Find(path);
                    if (!object)
                        return;
                    // With the body's animator A and the mount's B on one object, A is skipped and
                    // B is stored. If A is the only one, animalAnimator stays as it was; with
                    // several others, the last one wins, as the loop doesn't stop at a match.
                    for (const auto& behaviour : object->Behaviours())
                        if (auto* animator = dynamic_cast<Engine::Animator*>(behaviour.get());
                            animator && animator != view.animator.Get())
                            view.animalAnimator = animator;
                });
            });
    };
}

void RegisterCharacterView(Engine::ContentRegistry& registry) {
    auto table = Table<CharacterView>();
    // blowPoint and projectile are optional in the table because only Remote characters need them;
    // the reader registered below enforces that condition.
    table->Field("animator", &CharacterView::animator, Need::Required)
        .Field("blowPoint", &CharacterView::blowPoint)
        .Field("navAgent", &CharacterView::navAgent, Need::Required)
        .Field("bodyMeshRenderer", &CharacterView::bodyMeshRenderer, Need::Required)
        .Enum(
            "dieType", &CharacterView::dieType,
            {{"Default", CharacterView::DieType::Default}, {"Horseman1", CharacterView::DieType::Horseman1}})
        .Enum("unitAttackType", &CharacterView::unitAttackType,
              {{"None", UnitAttackType::None},
               {"Remote", UnitAttackType::Remote},
               {"Melee", UnitAttackType::Melee}})
        .Enum("aiType", &CharacterView::aiType,
              {{"Attacking", CharacterAiType::Attacking}, {"Bard", CharacterAiType::Bard}})
        .Field("meeleAttackDistance", &CharacterView::meeleAttackDistance)
        .Field("damage", &CharacterView::damage)
        .Field("health", &CharacterView::health)
        .Field("attackOnlyDoor", &CharacterView::attackOnlyDoor)
        .Field("useIncreaseDamageAbility", &CharacterView::useIncreaseDamageAbility)
        .Record<CharacterMaterialSetter>("deadMaterialSetter", &CharacterView::deadMaterialSetter,
                                         MaterialSetterTable(), Need::Required)
        .Field("topFxPoint", &CharacterView::topFxPoint)
        .Custom("animalAnimator", Need::Optional, AnimalAnimatorReader())
        .Field("healthBar", &CharacterView::healthBar)
        .Field("eyeArea", &CharacterView::eyeArea)
        .Field("arrowParent", &CharacterView::arrowParent)
        .Record<CharacterConfig>("config", &CharacterView::config, CharacterConfigTable())
        .Field("deadMaterial", &CharacterView::deadMaterial)
        .Field("characterRagdollPrefab", &CharacterView::characterRagdollPrefab)
        .Custom("projectile", Need::Optional, ProjectileReader())
        .Field("bardFxForAlly", &CharacterView::bardFxForAlly);
    registry.RegisterBehaviour(
        "CharacterView",
        [table](const Engine::JsonNode& entry, Engine::LoadContext& context) -> Engine::ObjectStep {
            // A requirement that depends on another field's value can't be stated in the table, so
            // it is checked on the raw entry. For example, "Remote" with "projectile": null fails
            // here, while the same entry with "Melee" passes. An explicit null counts as missing.
            if (entry.Has("unitAttackType") && entry["unitAttackType"].String() == "Remote")
                for (const char* part : {"blowPoint", "projectile"})
                    if (!entry.Has(part) || entry[part].IsNull())
                        entry.Fail(
                            fmt::format("a member \"{}\" (a Remote character shoots from its blow point "
                                        "with its projectile)",
                                        part));
            // A missile that names no template would never fly: refused here, not at the first shot.
            if (const auto projectile = entry.Find("projectile"); projectile && projectile->IsObject()) {
                // A missing prefab is passed over here, since the projectile's table already
                // requires it. A missing or empty trailPrefab simply means no lookup.
                if (const auto prefab = projectile->Find("prefab"))
                    context.TemplateNamed(*prefab);
                if (const auto trail = projectile->Find("trailPrefab"); trail && !trail->String().empty())
                    context.TemplateNamed(*trail);
            }
            // Parsing happens once per entry; the step returned below keeps only the parsed result
            // and can be run for many objects.
            auto apply = table->Read(entry, context, "type");
            return [apply](Engine::SceneObject& object, Engine::InstanceContext& instance) {
                apply(object.AddBehaviour<CharacterView>(), instance);
            };
        },
        typeid(CharacterView));
}

std::shared_ptr<const FieldTable<EnemyWavePoint::Item>> WaveTable() {
    auto table = Table<EnemyWavePoint::Item>();
    // A delay may run from 0 to 3600 seconds and a count from 0 to 1000. The count has to be
    // written out even when it is 0, whereas the delay may be left out.
    table->Range("delay", &EnemyWavePoint::Item::delay, 0.0f, kLongestWaveDelay)
        .Field("prefab", &EnemyWavePoint::Item::prefab, Need::Required)
        .Range("count", &EnemyWavePoint::Item::count, 0, kMostSoldiersPerWave, Need::Required)
        .Field("ignoreOverrideCount", &EnemyWavePoint::Item::ignoreOverrideCount);
    return table;
}

void RegisterEnemyWavePoint(Engine::ContentRegistry& registry) {
    auto table = Table<EnemyWavePoint>();
    table->Field("isActive", &EnemyWavePoint::isActive)
        .Field("useIncrementWaveCountWithLevel", &EnemyWavePoint::useIncrementWaveCountWithLevel)
        .Record<EnemyWavePoint::Item>("list", &EnemyWavePoint::list, WaveTable(), Need::Required);
    registry.RegisterBehaviour(
        "EnemyWavePoint",
        [table](const Engine::JsonNode& entry, Engine::LoadContext& context) -> Engine::ObjectStep {
            // Need::Required catches an absent list but not an empty one, so "list": [] is refused
            // here. A missing list or one of another type is left to the table's read below.
            if (entry.Has("list") && entry["list"].IsArray() && entry["list"].Size() == 0)
                entry["list"].Fail("at least one wave (a wave point without waves releases nobody and "
                                   "never lets the level be won)");
            auto apply = table->Read(entry, context, "type");
            // The mark belongs to the load context, not to an instance, so whatever is being
            // loaded is known to hold an active wave point before anything is created. An entry
            // without isActive counts as active here; this default has to agree with the member's
            // own default in EnemyWavePoint, or mark and component would contradict each other.
            if (entry.Bool("isActive", true))
                context.Mark(std::string(kActiveWavePoint));
            return [apply](Engine::SceneObject& object, Engine::InstanceContext& instance) {
                apply(object.AddBehaviour<EnemyWavePoint>(), instance);
            };
        },
        typeid(EnemyWavePoint));
}

} // namespace

void RegisterCombatContent(Engine::ContentRegistry& registry) {
    RegisterCharacterView(registry);
    registry.Behaviour<CharacterAnim>("CharacterAnim")
        .Field("characterView", &CharacterAnim::characterView, Need::Required);
    registry.Behaviour<EyeArea>("EyeArea").Field("detectSelfTeam", &EyeArea::detectSelfTeam);
    registry.Behaviour<HealthBar_InstanceCanvas>("HealthBar_InstanceCanvas")
        .Field("barImage", &HealthBar_InstanceCanvas::barImage, Need::Required);
    // All three fields are optional, so a door without damage stages or a break effect still
    // loads.
    registry.Behaviour<DoorView>("DoorView")
        .Field("intactParts", &DoorView::intactParts)
        .Field("damageStages", &DoorView::damageStages)
        .Field("breakFx", &DoorView::breakFx);
    RegisterEnemyWavePoint(registry);
}

} // namespace Client
