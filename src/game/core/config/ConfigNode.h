#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Client {

/// A content error: the file, the JSON path and what was expected there.
struct ConfigError {
    std::string message;
};

class ConfigObject;

/// One value of a content file with its JSON path (as a JSON pointer, "/upgrade/hp/cost"). Every accessor
/// throws ConfigError naming the file, the path, what it expected and what it found.
class ConfigNode {
public:
    ConfigNode(const nlohmann::json& json, std::string path, std::string_view file)
        : _json(&json), _path(std::move(path)), _file(file) {}

    const std::string& Path() const { return _path; }
    [[noreturn]] void Fail(std::string_view expected) const;

    std::int32_t Int() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    glm::vec3 Vec3() const;          ///< [x, y, z]
    glm::vec4 Color() const;         ///< [red, green, blue, alpha], each 0..1
    glm::quat Quat() const;          ///< [x, y, z, w]
    std::int32_t Layer() const;      ///< A physics layer number, 0..31.
    std::uint32_t LayerMask() const; ///< A list of physics layer numbers, as a bit mask.
    std::vector<ConfigNode> Elements() const;
    std::vector<std::string> Strings() const;
    /// Reads the members of an object with `read`, then fails on any member it did not ask for.
    void ReadObject(const std::function<void(ConfigObject&)>& read) const;

    /// The enumerator named by this string, from `names`.
    template <class E> E Enum(std::initializer_list<std::pair<std::string_view, E>> names) const {
        if (_json->is_string())
            for (const auto& [name, value] : names)
                if (_json->get_ref<const std::string&>() == name)
                    return value;
        std::string expected = "one of";
        for (const auto& [name, value] : names)
            expected += std::string(" \"") + std::string(name) + "\"";
        Fail(expected);
    }

    const nlohmann::json& Json() const { return *_json; }
    std::string_view File() const { return _file; }

private:
    std::vector<float> Floats(std::size_t count, std::string_view expected) const;

    const nlohmann::json* _json;
    std::string _path;
    std::string_view _file;
};

/// The members of a JSON object being read; members not present keep the record's defaults.
class ConfigObject {
public:
    explicit ConfigObject(const ConfigNode& node) : _node(node) {}

    /// The member `key`, if present.
    std::optional<ConfigNode> Member(std::string_view key);
    /// The member `key`; fails when it is absent.
    ConfigNode Required(std::string_view key);

    void Read(std::string_view key, std::int32_t& out);
    void Read(std::string_view key, float& out);
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, glm::vec3& out);
    void Read(std::string_view key, std::vector<std::string>& out);

    /// Fails on the first member that no Member/Read call asked for.
    void RejectUnknown() const;
    const ConfigNode& Node() const { return _node; }

private:
    const ConfigNode& _node;
    std::set<std::string, std::less<>> _used;
};

} // namespace Client
