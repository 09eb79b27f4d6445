#pragma once

#include "engine/core/Invariant.h"
#include "engine/scene/ObjectHandle.h"

#include <stdexcept>
#include <type_traits>

namespace Engine {

class Behaviour;

/// Raised, after the broken invariant is logged, when a release build reaches through a handle whose
/// object is gone: it leaves the engine callback at hand (`Guarded` logs it), and the frame goes on.
class GoneError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

ObjectHandle HandleOf(const SceneObject* object);
ObjectHandle HandleOf(const Behaviour* behaviour);

/// A checked handle of a scene object or of a behaviour on one. Once the object is freed the
/// handle answers "gone" (Get() is nullptr, Alive() is false) instead of dangling. A held handle is
/// tested for life before use: reaching through a gone one is a broken invariant.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _object(target ? HandleOf(target) : ObjectHandle{}), _target(target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr when it is gone or was never set.
    T* Get() const { return _object.Resolve() ? _target : nullptr; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a._object == b._object && a._target == b._target;
    }

private:
    T& Checked() const {
        T* target = Get();
        if (!Invariant(target != nullptr, "the object behind this handle is gone"))
            throw GoneError("the object behind this handle is gone");
        return *target;
    }

    ObjectHandle _object;
    T* _target = nullptr;
};

using ObjectRef = Ref<SceneObject>;

} // namespace Engine
