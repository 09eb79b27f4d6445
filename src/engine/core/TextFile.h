#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

/// The whole file as text, or an error naming the file and why it could not be read.
Result<std::string> ReadTextFile(const std::filesystem::path& file);
/// Replaces a file with `text`, or an error naming the file and why it could not be written.
Status WriteTextFile(const std::filesystem::path& file, std::string_view text);

} // namespace Engine
