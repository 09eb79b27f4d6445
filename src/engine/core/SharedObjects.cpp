/*
 * Stores type-erased pointers keyed by exact type, each with an optional owner that frees the
 * object. Adding and removing touch this set alone, while lookup walks down the fallback chain.
 * Entry order matters because teardown runs from the newest back.
 */
#include "engine/core/SharedObjects.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <string>

namespace Engine {

void SharedObjects::Put(std::type_index type, void* object, std::shared_ptr<void> owner) {
    // Replacing moves the type to the end: with A, B held, putting A again leaves B, A, so A is
    // now freed first.
    Take(type);
    _entries.push_back({type, object, std::move(owner)});
}

void SharedObjects::Take(std::type_index type) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.type == type; });
    if (it == _entries.end())
        return;
    // Freed after it has left the set: its destructor may look the set up.
    std::shared_ptr<void> owner = std::move(it->owner);
    _entries.erase(it);
}

void* SharedObjects::Lookup(std::type_index type) const {
    for (const SharedObjects* set = this; set; set = set->_fallback)
        for (const Entry& entry : set->_entries)
            if (entry.type == type)
                return entry.object;
    return nullptr;
}

void SharedObjects::Missing(std::type_index type, std::source_location where) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && readable ? readable.get() : type.name();
    Log::Error(
        "Missing shared object at {}:{} in {}: expected a {} held by the set or the sets below (found none)",
        where.file_name(), where.line(), where.function_name(), name);
    std::abort();
}

void SharedObjects::Clear() {
    while (!_entries.empty()) {
        // The owner outlives its entry until this pass ends, so a destructor can still find
        // objects added earlier, but not its own.
        std::shared_ptr<void> owner = std::move(_entries.back().owner);
        _entries.pop_back();
    }
}

} // namespace Engine
