#pragma once

#include "ecs/TypeName.h"

#include <exception>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Ecs {

/// Thrown by `Shared::Get` when no object of the asked type was injected. A system's `Inject` lets it
/// pass; `Systems::Init` catches it and reports the step with the missing type.
class MissingShared : public std::exception {
public:
    explicit MissingShared(std::string typeName);
    const char* what() const noexcept override { return _message.c_str(); }
    /// The readable name of the type that was asked for.
    const std::string& TypeName() const { return _typeName; }

private:
    std::string _typeName;
    std::string _message;
};

/// The shared objects handed to systems, one per type: a system asks for what it needs by type in its
/// `Inject` step. The registry does not own the objects; they outlive the systems that use them.
class Shared {
public:
    /// The object registered as T; throws MissingShared naming T when there is none.
    template <class T> T& Get() const {
        if (T* object = Find<T>()) {
            return *object;
        }
        throw MissingShared(Ecs::TypeName<T>());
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
