#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Client {
class SaveService;
}

namespace Tavrine {

/// The saved state in the .NET Remoting Binary Format: `Client.SaveService` (object 1) with its five parts
/// as class-typed members, then one record per present part (objects 3 on), all in library 2.
class SaveFormatter {
public:
    /// The name written in the binary library record; readers ignore it.
    static constexpr std::string_view libraryName = "Slingshot.Game";

    static std::vector<std::uint8_t> Serialize(const Client::SaveService& graph);
    /// Fills the parts the stream holds (absent parts stay null) and returns true, or returns false with
    /// `error` saying what is wrong: a malformed stream, another root class, a member of the wrong type.
    /// Members are matched by name; members the state lacks are ignored, and absent ones keep their defaults.
    static bool Deserialize(std::span<const std::uint8_t> bytes, Client::SaveService& graph,
                            std::string& error);
};

} // namespace Tavrine
