#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

/// Reads a whole file into `text`; false with a message naming the file.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);
/// Replaces a file with `text`; false with a message naming the file.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text, std::string& error);

} // namespace Engine
