#pragma once

#include <optional>
#include <string>

/// Reads the arguments of a content tool, `slingshot TOOL VERB [--content-dir DIR]` (`argv[0]` is
/// TOOL): the content folder (the built-in one unless given), or none after printing the usage or
/// the fault to standard error (the tool then exits with status 2).
std::optional<std::string> ContentFolderArguments(int argc, char** argv, const char* tool, const char* verb);
