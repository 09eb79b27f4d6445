#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Engine::ContentJson {

/// A malformed value, with the JSON path where it was found ("/variants/2/parts/0/size").
struct Error : std::runtime_error {
    Error(const std::string& path, const std::string& message) : std::runtime_error(path + ": " + message) {}
};

/// Reads and parses a whole file; false with "file: message" on failure.
bool Load(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

/// The member `key` of object `j` at `path`; throws Error when it is absent and `required`.
const nlohmann::json* Member(const nlohmann::json& j, const std::string& path, const char* key,
                             bool required);

float Number(const nlohmann::json& j, const std::string& path);
int Integer(const nlohmann::json& j, const std::string& path);
bool Boolean(const nlohmann::json& j, const std::string& path);
std::string String(const nlohmann::json& j, const std::string& path);
glm::vec2 Vec2(const nlohmann::json& j, const std::string& path);
glm::vec3 Vec3(const nlohmann::json& j, const std::string& path);
/// "#rrggbb" or "#rrggbbaa", or an array of 3 or 4 numbers in [0, 1].
glm::vec4 Color(const nlohmann::json& j, const std::string& path);

/// The optional member `key` read with `read`, or `fallback` when absent.
template <class T, class Reader>
T Optional(const nlohmann::json& j, const std::string& path, const char* key, T fallback, Reader read) {
    const nlohmann::json* member = Member(j, path, key, false);
    return member != nullptr ? read(*member, path + "/" + key) : fallback;
}

} // namespace Engine::ContentJson
