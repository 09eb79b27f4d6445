#pragma once

#include "game/core/save/NrbfGraph.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tavrine {

/// Writes an object graph in the standard layout of the .NET Remoting Binary Format: the stream header,
/// one binary library (identifier 2) holding every class, one class-with-members-and-types record per
/// object in the graph's order (class-typed members as member references or null-object records,
/// primitive members inline), and the message-end record.
class NrbfWriter {
public:
    static constexpr std::int32_t libraryId = 2;

    /// The bytes of `graph`. Members hold booleans, 32-bit integers, references or nulls only.
    static std::vector<std::uint8_t> Write(const NrbfGraph& graph, std::string_view libraryName);
};

} // namespace Tavrine
