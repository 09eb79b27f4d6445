#pragma once

#include "engine/core/Result.h"
#include "game/core/save/SaveService.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Tavrine {

/// The saved state in the .NET Remoting Binary Format: `Client.SaveService` (object 1) with its five parts
/// as class-typed members, then one record per present part (objects 3 on), all in library 2.
class SaveFormatter {
public:
    /// The name written in the binary library record; readers ignore it.
    static constexpr std::string_view libraryName = "Slingshot.Game";

    static std::vector<std::uint8_t> Serialize(const Client::SaveService& graph);
    /// The state with the parts the stream holds (absent parts stay null), or the error: a malformed
    /// stream (at its byte offset), another root class, a member of the wrong type (at class.member);
    /// the file is left for the caller to name. Members are matched by name; members the state lacks
    /// are ignored, and absent ones keep their defaults.
    static Engine::Result<Client::SaveService> Deserialize(std::span<const std::uint8_t> bytes);
};

} // namespace Tavrine
