#pragma once

#include "engine/core/Result.h"
#include "game/core/save/NrbfGraph.h"

#include <cstdint>
#include <span>

namespace Tavrine {

/// Reads an object graph of the .NET Remoting Binary Format, as standard writers produce it for a graph
/// of class instances with primitive and class-typed members: libraries anywhere before their first use,
/// classes with or without member types, classes that reuse earlier metadata, inline objects, strings,
/// typed primitive records, references in any order. Arrays, remoting calls and anything malformed are
/// read failures; every length and count is checked against the bytes that remain before it is used.
class NrbfReader {
public:
    /// The graph, or the error: where is the byte offset of the record at fault, with what was expected
    /// there and what was found (the file is left for the caller to name). Bytes after the message-end
    /// record are ignored.
    static Engine::Result<NrbfGraph> Read(std::span<const std::uint8_t> bytes);
};

} // namespace Tavrine
