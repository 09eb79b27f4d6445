/*
 * Implements one node of the object tree: its place in the hierarchy, its effective active state
 * and its transform. Local position, rotation and scale are the stored truth; the world matrix and
 * rotation are a cache that setters mark dirty down the tree and readers rebuild up through the
 * parents. World-space setters convert through the parent and end in the local ones. Active state
 * travels the other way from a rebuild, from parent to children, waking or stopping behaviours and
 * telling the scene which objects its passes must visit again.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Guard.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// The pointer must not be null; Ref tests for that before it calls.
ObjectHandle HandleOf(const SceneObject* object) {
    return object->Handle();
}
// A behaviour shares its object's handle, so a Ref to it reports gone once the object is freed.
ObjectHandle HandleOf(const Behaviour* behaviour) {
    return behaviour->Object().Handle();
}

SceneObject::SceneObject(Scene& scene, std::string name)
    : _name(std::move(name)), _handle(ObjectTable::Register(this)), _scene(&scene) {}

SceneObject::~SceneObject() {
    ObjectTable::Unregister(_handle);
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    behaviour->_object = this;
    Behaviour& attached = *behaviour;
    _behaviours.push_back(std::move(behaviour));
    _scene->Revisit(*this);
    // Comes last, when the behaviour is linked and listed. In an object that is inactive or still
    // being built it is told false and waits for RefreshActive.
    attached.RefreshLife(_activeInHierarchy);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Under an inactive parent this changes nothing beyond `_activeSelf`; the object wakes when
    // the parent does.
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool active = parentActive && _activeSelf && !_building;
    // Descendants depend on this object through this value alone, so an unchanged value ends the
    // walk.
    if (active == _activeInHierarchy)
        return;
    _activeInHierarchy = active;
    // Passes drop inactive objects, so the bits must be set again before the behaviours come to
    // life.
    if (active && !_behaviours.empty())
        _scene->Revisit(*this);
    // Indexed loops that read the member, not the local: a callback may attach behaviours or
    // toggle this object, and the later ones then get the newest state.
    for (std::size_t i = 0; i < _behaviours.size(); ++i)
        _behaviours[i]->RefreshLife(_activeInHierarchy);
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->RefreshActive(_activeInHierarchy);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SceneObject \"{}\": layer {} is outside 0 to 31", _name, layer);
        return;
    }
    if (layer == _layer)
        return;
    _layer = layer;
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour& b = *_behaviours[i];
        Guarded(b, "OnLayerChanged", [&] { b.OnLayerChanged(); });
    }
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    // Starts at the parent, so an object is not its own child; SetParent tests that case
    // separately.
    for (const SceneObject* o = _parent; o; o = o->_parent)
        if (o == &ancestor)
            return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    // A cycle would make the walks up and down the tree endless.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("SceneObject \"{}\": cannot become a child of itself or of its own descendant", _name);
        return;
    }
    // The world pose has to be read while the old parent is still in force.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    if (_parent)
        std::erase(_parent->_children, this);
    _parent = parent;
    MarkWorldDirty();
    if (parent) {
        parent->_children.push_back(this);
        if (parent->_scene != _scene)
            MoveToScene(*parent->_scene);
    }
    // Position and rotation are kept but scale is not: under a parent scaled by 2 the object
    // appears twice as large.
    if (worldPositionStays)
        SetPositionAndRotation(position, rotation);
    // Runs after the move, so that Revisit marks the object in its new scene.
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

void SceneObject::MoveToScene(Scene& scene) {
    Scene& from = *_scene;
    // Release finds the old slot through `_sceneIndex`, which Adopt then overwrites. The handle is
    // untouched, so Refs survive the move.
    scene.Adopt(from.Release(*this));
    for (SceneObject* child : _children)
        child->MoveToScene(scene);
}

// Follows one child name per step: "Arm/Hand" takes "Arm", leaves "Hand", then takes that. The
// first child with a matching name is chosen and there is no way back to a twin of it. An empty
// path gives this object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // Without the test, npos + 1 would wrap to 0 and the last name would be searched for
        // again.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : at->_children)
            if (child->_name == name) {
                next = child;
                break;
            }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::PathFrom(const SceneObject& root) const {
    std::string path;
    // Builds from the leaf upwards: "Hand", then "Arm/Hand". `root` is left out; if it is not an
    // ancestor, the path runs from the topmost object.
    for (const SceneObject* o = this; o && o != &root; o = o->_parent)
        path = path.empty() ? o->_name : o->_name + "/" + path;
    return path;
}

void SceneObject::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkWorldDirty();
}
void SceneObject::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}
void SceneObject::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkWorldDirty();
}

void SceneObject::MarkWorldDirty() {
    // A dirty object has only dirty descendants, because rebuilding a child rebuilds its parents
    // first, so the walk can stop here.
    if (_worldDirty)
        return;
    _worldDirty = true;
    for (SceneObject* child : _children)
        child->MarkWorldDirty();
}

void SceneObject::UpdateWorld() const {
    // Translation * rotation * scale, written out: the rotation's columns scaled, then the position.
    glm::mat4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1);
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    // Kept apart from the matrix, whose columns also carry scale.
    _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
    _worldDirty = false;
}

glm::mat4 SceneObject::LocalToWorld() const {
    if (_worldDirty)
        UpdateWorld();
    return _localToWorld;
}

glm::mat4 SceneObject::WorldToLocal() const {
    // Inverted anew on each call; a zero scale here or in a parent leaves no inverse to take.
    return glm::inverse(LocalToWorld());
}

glm::vec3 SceneObject::Position() const {
    if (_worldDirty)
        UpdateWorld();
    return glm::vec3(_localToWorld[3]);
}

glm::quat SceneObject::Rotation() const {
    if (_worldDirty)
        UpdateWorld();
    return _worldRotation;
}

void SceneObject::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(const glm::quat& rotation) {
    // World is parent times local, so local is the parent's inverse times world: with the parent
    // at yaw 90, a world yaw of 120 is stored as 30.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void SceneObject::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const {
    // Rotation alone, so the length is kept whatever the scale.
    return Rotation() * local;
}

glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void SceneObject::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 forward = target - Position();
    // A target closer than about 1e-6 gives no direction, so the rotation stays as it is.
    if (glm::dot(forward, forward) < 1e-12f)
        return;
    forward = glm::normalize(forward);
    // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0), the axes of an unrotated
    // object.
    glm::vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12f) // looking along `up`: any perpendicular will do
        right = glm::cross(glm::vec3(1, 0, 0), forward);
    right = glm::normalize(right);
    // `up` may lean towards `forward`; this one is perpendicular to both axes, as a rotation
    // matrix needs.
    const glm::vec3 trueUp = glm::cross(forward, right);
    SetRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

} // namespace Engine
