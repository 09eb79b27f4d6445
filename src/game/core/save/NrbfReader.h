#pragma once

#include "game/core/save/NrbfGraph.h"

#include <cstdint>
#include <span>
#include <string>

namespace Tavrine {

/// Reads an object graph of the .NET Remoting Binary Format, as standard writers produce it for a graph
/// of class instances with primitive and class-typed members: libraries anywhere before their first use,
/// classes with or without member types, classes that reuse earlier metadata, inline objects, strings,
/// typed primitive records, references in any order. Arrays, remoting calls and anything malformed are
/// read failures; every length and count is checked against the bytes that remain before it is used.
class NrbfReader {
public:
    /// Fills `graph` and returns true, or returns false with `error` naming what is wrong and the byte
    /// offset where it was found. Bytes after the message-end record are ignored.
    static bool Read(std::span<const std::uint8_t> bytes, NrbfGraph& graph, std::string& error);
};

} // namespace Tavrine
