#pragma once

#include <string>
#include <typeinfo>

namespace Ecs {

/// The readable name of a type as the compiler spells it in source, e.g. "Client::Components::Game".
std::string DemangledName(const std::type_info& type);

/// The readable name of T, computed once.
template <class T> const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

} // namespace Ecs
