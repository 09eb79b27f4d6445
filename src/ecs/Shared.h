#pragma once

#include "ecs/TypeName.h"

#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Ecs {

/// The shared objects handed to systems, one per type: a system asks for what it needs by type in its
/// `Inject` step. The registry does not own the objects; they outlive the systems that use them.
class Shared {
public:
    /// The object registered as T; throws std::logic_error naming T when there is none.
    template <class T> T& Get() const {
        if (T* object = Find<T>()) {
            return *object;
        }
        throw std::logic_error("Ecs::Shared: no shared object of type " + TypeName<T>() + " was injected");
    }

    /// The object registered as T, or null.
    template <class T> T* Find() const {
        const auto found = _objects.find(std::type_index(typeid(T)));
        return found == _objects.end() ? nullptr : static_cast<T*>(found->second);
    }

    /// Registers `object` as T, replacing an earlier object of the same type.
    template <class T> void Set(T& object) {
        static_assert(!std::is_const_v<T>, "shared objects are registered and handed out as mutable objects");
        _objects[std::type_index(typeid(T))] = &object;
    }

private:
    std::unordered_map<std::type_index, void*> _objects;
};

} // namespace Ecs
