#pragma once

#include "engine/core/Result.h"

#include <filesystem>

namespace Engine {

/// Checks before a run that a file it is asked to write at the end can be written: its folder exists
/// and takes a new file, or the file exists and can be replaced. Nothing is left behind: a file made
/// for the check is removed again.
Status CheckCreatable(const std::filesystem::path& file);

} // namespace Engine
