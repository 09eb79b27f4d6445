#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tavrine {

/// A member whose value is absent (the null-object record).
struct NrbfNull {
    bool operator==(const NrbfNull&) const = default;
};

/// A member that refers to another object of the graph by its object identifier.
struct NrbfReference {
    std::int32_t id = 0;
    bool operator==(const NrbfReference&) const = default;
};

/// A value of a kind the saved state never holds (another primitive type, a string); kept so that a
/// reader can tell it apart from the values it expects.
struct NrbfOtherValue {
    std::uint8_t primitiveType = 0; ///< The primitive type of the value; 0 for a string.
    bool operator==(const NrbfOtherValue&) const = default;
};

using NrbfValue = std::variant<NrbfNull, bool, std::int32_t, NrbfReference, NrbfOtherValue>;

struct NrbfMember {
    std::string name;
    /// For a member of a class type: the full name of that class (the writer declares it); empty for a
    /// primitive member.
    std::string typeName;
    NrbfValue value;
};

/// One object of a graph: a class instance with named members, or a string ("System.String", no members).
struct NrbfObject {
    std::int32_t id = 0;
    std::string className;
    std::vector<NrbfMember> members;

    /// The member called `name`, or null.
    const NrbfMember* FindMember(std::string_view name) const {
        for (const NrbfMember& member : members)
            if (member.name == name)
                return &member;
        return nullptr;
    }
};

/// An object graph of the .NET Remoting Binary Format: the objects in stream order and the root's identifier.
struct NrbfGraph {
    std::int32_t rootId = 1;
    std::vector<NrbfObject> objects;

    /// The object with identifier `id`, or null.
    const NrbfObject* FindObject(std::int32_t id) const {
        for (const NrbfObject& object : objects)
            if (object.id == id)
                return &object;
        return nullptr;
    }
};

} // namespace Tavrine
