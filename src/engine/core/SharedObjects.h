#pragma once

#include <memory>
#include <source_location>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

/// The engine's shared objects found by type, at most one of each type here: the runtime's clock,
/// random generator, scenes and installed modules, or a scene's own features (its physics world,
/// its navigation mesh). A scene's set sits on the runtime's: `Find` looks here first, then in the
/// sets below. Owned objects are freed in the reverse order of their addition.
class SharedObjects {
public:
    explicit SharedObjects(const SharedObjects* fallback = nullptr) : _fallback(fallback) {}
    ~SharedObjects() { Clear(); }
    SharedObjects(const SharedObjects&) = delete;
    SharedObjects& operator=(const SharedObjects&) = delete;

    /// Makes a `T` owned by this set; one of the same type held here is freed first.
    template <class T, class... Args> T& Add(Args&&... args) {
        return Adopt<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// Takes `object` (a `T` or a type derived from it) as the `T` of this set.
    template <class T> T& Adopt(std::unique_ptr<T> object) {
        T& adopted = *object;
        Put(typeid(T), &adopted, std::shared_ptr<void>(std::move(object)));
        return adopted;
    }
    /// Shares an object owned elsewhere that outlives this set.
    template <class T> T& Provide(T& object) {
        Put(typeid(T), &object, nullptr);
        return object;
    }
    /// Takes the `T` out of this set (freed if owned); nothing when there is none here.
    template <class T> void Remove() { Take(typeid(T)); }

    /// The `T` held here or below; when there is none, one made from `args` and held here.
    template <class T, class... Args> T& FindOrAdd(Args&&... args) {
        T* found = Find<T>();
        return found ? *found : Add<T>(std::forward<Args>(args)...);
    }
    /// The `T` held here or below, or nullptr.
    template <class T> T* Find() const { return static_cast<T*>(Lookup(typeid(T))); }
    /// The `T` that the set always holds once assembled (the clock, the scenes). A missing one is a
    /// fault of the program's assembly that no caller can go on from: it is logged with the type and
    /// the caller's place, and the program stops, in every build.
    template <class T> T& Get(std::source_location where = std::source_location::current()) const {
        T* found = Find<T>();
        if (!found)
            Missing(typeid(T), where);
        return *found;
    }

private:
    struct Entry {
        std::type_index type;
        void* object;
        std::shared_ptr<void> owner; ///< Empty for a provided object.
    };

    void Put(std::type_index type, void* object, std::shared_ptr<void> owner);
    void Take(std::type_index type);
    void* Lookup(std::type_index type) const;
    [[noreturn]] static void Missing(std::type_index type, std::source_location where);
    void Clear();

    const SharedObjects* _fallback;
    std::vector<Entry> _entries; ///< In the order of addition.
};

} // namespace Engine
