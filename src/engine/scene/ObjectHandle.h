#pragma once

#include <cstdint>

namespace Engine {

class SceneObject;

/// A checked handle of a scene object: a slot of the process-wide object table and its generation.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 never names a live object.

    /// The object, or nullptr once it has been freed.
    SceneObject* Resolve() const;
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

/// The table that turns handles into objects. Owned by the engine; objects register themselves.
class ObjectTable {
public:
    static ObjectHandle Register(SceneObject* object);
    static void Unregister(ObjectHandle handle);
    static SceneObject* Resolve(ObjectHandle handle);
    static std::size_t LiveCount();
};

inline SceneObject* ObjectHandle::Resolve() const {
    return ObjectTable::Resolve(*this);
}

} // namespace Engine
