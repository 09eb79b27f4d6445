#pragma once

#include "engine/core/Invariant.h"

#include <memory>

namespace Tavrine {

/// The process-wide registry: one instance per type T. Registering does not imply ownership
/// unless the instance is handed over as a unique_ptr.
template <class T> class Service {
public:
    /// The registered instance; with `createIfNotExists`, one is made with T's parameterless
    /// constructor (T may befriend Service<T> to keep it private) when none is registered.
    static T* Get(bool createIfNotExists) {
        if constexpr (requires { new T(); }) {
            if (!Instance() && createIfNotExists) {
                Owned().reset(new T());
                Instance() = Owned().get();
            }
        } else {
            Engine::Invariant(Instance() || !createIfNotExists,
                              "Service.Get: this type has no parameterless constructor");
        }
        return Instance();
    }
    /// Registers `instance` (nullptr unregisters), replacing any earlier one.
    static void Set(T* instance) {
        if (instance != Owned().get())
            Owned().reset();
        Instance() = instance;
    }
    /// Registers and keeps `instance` for the rest of the process (or until replaced).
    static void Set(std::unique_ptr<T> instance) {
        Instance() = instance.get();
        Owned() = std::move(instance);
    }
    static bool IsRegistered() { return Instance() != nullptr; }

private:
    static T*& Instance() {
        static T* instance = nullptr;
        return instance;
    }
    static std::unique_ptr<T>& Owned() {
        static std::unique_ptr<T> owned;
        return owned;
    }
};

} // namespace Tavrine
