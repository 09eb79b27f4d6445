#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace Tavrine::Test {

/// A folder of its own for one test, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device seed;
        _path = std::filesystem::temp_directory_path() /
                ("slingshot-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    ~TemporaryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace Tavrine::Test
