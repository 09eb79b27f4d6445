/*
 * Passes animation and material requests on to the parts a character's template refers to,
 * skipping those that are absent. Materials are named in the template and looked up when they are
 * applied; a failed lookup leaves the renderer with the material it has. MissingParts lets a
 * caller check a template for completeness and get a readable list.
 */
#include "game/views/CharacterView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Client {

Engine::MaterialHandle FindMaterial(const Engine::Behaviour& owner, const std::string& name) {
    Engine::RenderWorld* world = owner.Shared().Find<Engine::RenderWorld>();
    if (!world)
        return {};
    Engine::MaterialHandle material = world->Materials().Find(name);
    if (!material)
        Engine::Log::Error("Character \"{}\": unknown material \"{}\"", owner.Object().Name(), name);
    return material;
}

// An unknown material skips only its own item and the rest are still applied. When two items share
// a renderer, the later one wins.
void CharacterMaterialSetter::Apply(const Engine::Behaviour& owner) const {
    for (const Item& item : items)
        if (Engine::SkinnedCharacterRenderer* renderer = item.renderer.Get())
            if (Engine::MaterialHandle material = FindMaterial(owner, item.material))
                renderer->SetMaterial(material);
}

void CharacterView::SetTrigger(std::int32_t id) {
    if (Engine::Animator* a = animator.Get())
        a->SetTrigger(id);
    if (Engine::Animator* a = animalAnimator.Get())
        a->SetTrigger(id);
}

void CharacterView::SetBool(std::int32_t id, bool value) {
    if (Engine::Animator* a = animator.Get())
        a->SetBool(id, value);
    if (Engine::Animator* a = animalAnimator.Get())
        a->SetBool(id, value);
}

void CharacterView::SetLayer(int layer) {
    Object().SetLayer(layer);
}

void CharacterView::SetBodyMaterial(Engine::MaterialHandle material) {
    if (Engine::SkinnedCharacterRenderer* body = bodyMeshRenderer.Get())
        body->SetMaterial(material);
}

void CharacterView::SetDeadMaterial() {
    // The dead material is optional, so an unset name is stopped here before it can reach
    // FindMaterial and its error log.
    if (!deadMaterial.empty())
        if (Engine::MaterialHandle material = FindMaterial(*this, deadMaterial))
            SetBodyMaterial(material);
    deadMaterialSetter.Apply(*this);
}

// Tries the hips of a humanoid body, then arrowParent, then the animator's object, and last the
// view's own object, so there is a result even when no reference is set.
Engine::SceneObject& CharacterView::GetArrowParent() const {
    Engine::Animator* body = animator.Get();
    if (body && body->IsHuman())
        if (Engine::SceneObject* hips = body->GetBoneTransform(Engine::HumanBone::Hips))
            return *hips;
    if (Engine::SceneObject* parent = arrowParent.Get())
        return *parent;
    return body ? body->Object() : Object();
}

std::string CharacterView::MissingParts() const {
    std::string missing;
    auto need = [&missing](bool present, const char* what) {
        // The separator goes in front of each name but the first: without a navAgent and a
        // blowPoint, a Remote character yields "navAgent, blowPoint".
        if (!present)
            missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    need(animator.Alive(), "animator");
    need(navAgent.Alive(), "navAgent");
    need(bodyMeshRenderer.Alive(), "bodyMeshRenderer");
    // Only a Remote character shoots, so others are complete without a muzzle point and a missile.
    if (unitAttackType == UnitAttackType::Remote) {
        need(blowPoint.Alive(), "blowPoint");
        need(projectile != nullptr, "projectile");
    }
    return missing;
}

} // namespace Client
