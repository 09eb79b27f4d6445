/*
 * Finds out whether a file can be written by opening it, after ruling out a folder at that path
 * and a missing parent.
 */
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Engine {

Status CheckCreatable(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return Error{file.string(), "", "a file that can be written", "a folder"};
    // A bare name such as "out.txt" has no parent path and belongs to the current folder.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        return Error{file.string(), "", "a file in an existing folder", "no folder " + folder.string()};
    // Asked before opening, which creates the file; append mode keeps the content of one that was
    // there.
    const bool existed = std::filesystem::exists(file, ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out)
        return Error{file.string(), "", "a file that can be written", std::strerror(errno)};
    out.close();
    if (!existed)
        std::filesystem::remove(file, ec);
    return {};
}

} // namespace Engine
