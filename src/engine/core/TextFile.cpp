#include "engine/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace Engine {

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream stream(file);
    if (!stream) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << stream.rdbuf();
    text = buffer.str();
    return true;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::ofstream stream(file, std::ios::trunc);
    stream << text;
    stream.close();
    if (!stream) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace Engine
