/*
 * Reads typed values out of a parsed JSON document and throws a ConfigError at the first one that
 * does not fit. A node pairs a pointer to one JSON value with its path, and each child extends its
 * parent's path, so a deep failure names its exact place. ReadObject wraps a node in a
 * ConfigObject, runs the caller's reader and then rejects members that were not asked for. Nodes
 * own neither the JSON nor the file name, so both must outlive them.
 */
#include "game/core/config/ConfigNode.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace Client {
namespace {

// Numbers and booleans are shown with their value, strings and objects only by kind, and arrays by
// length: [1, 2] gives "an array of 2".
std::string Describe(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return json.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return fmt::format("an array of {}", json.size());
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_float:
        return fmt::format("the number {}", json.get<double>());
    case nlohmann::json::value_t::number_integer:
        return fmt::format("the number {}", json.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return fmt::format("the number {}", json.get<std::uint64_t>());
    default:
        return "an unknown value";
    }
}

/// Escapes a key for a JSON pointer ("~" becomes "~0", "/" becomes "~1").
std::string PointerToken(std::string_view key) {
    // Each character is mapped once, so the "~" of a fresh "~1" is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    std::string token;
    for (char c : key)
        token += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return token;
}

} // namespace

void ConfigNode::Fail(std::string_view expected) const {
    throw ConfigError{fmt::format("{}: {}: expected {}, found {}", _file, _path.empty() ? "/" : _path,
                                  expected, Describe(*_json))};
}

std::int32_t ConfigNode::Int() const {
    if (_json->is_number_integer()) {
        // An unsigned value above the signed 64-bit range is clamped, not converted. Otherwise
        // 18446744073709551615 would wrap to -1 and pass the 32-bit check below.
        std::int64_t value = _json->is_number_unsigned() && _json->get<std::uint64_t>() > INT64_MAX
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : _json->get<std::int64_t>();
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(value);
    }
    Fail("a 32-bit integer");
}

float ConfigNode::Float() const {
    if (_json->is_number()) {
        // Checked as a double before narrowing, so 1e39 is refused because it does not fit a
        // float. Whole numbers are accepted too.
        double value = _json->get<double>();
        if (std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max())
            return static_cast<float>(value);
    }
    Fail("a number");
}

bool ConfigNode::Bool() const {
    if (!_json->is_boolean())
        Fail("true or false");
    return _json->get<bool>();
}

std::string ConfigNode::String() const {
    if (!_json->is_string())
        Fail("a string");
    return _json->get<std::string>();
}

// The length is checked before any element is read, so callers can index the result up to count -
// 1. A wrong element fails under its own path, such as ".../1".
std::vector<float> ConfigNode::Floats(std::size_t count, std::string_view expected) const {
    if (!_json->is_array() || _json->size() != count)
        Fail(expected);
    std::vector<float> values;
    for (const ConfigNode& element : Elements())
        values.push_back(element.Float());
    return values;
}

glm::vec3 ConfigNode::Vec3() const {
    std::vector<float> v = Floats(3, "an array of 3 numbers [x, y, z]");
    return {v[0], v[1], v[2]};
}

glm::vec4 ConfigNode::Color() const {
    std::vector<float> v = Floats(4, "an array of 4 numbers [red, green, blue, alpha]");
    // The nodes are built again only on a failure, to report the path of the component that is out
    // of range.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] < 0.0f || v[i] > 1.0f)
            Elements()[i].Fail("a colour component from 0 to 1");
    return {v[0], v[1], v[2], v[3]};
}

glm::quat ConfigNode::Quat() const {
    std::vector<float> v = Floats(4, "an array of 4 numbers [x, y, z, w]");
    // The file stores w last but the glm constructor takes it first, so [0, 0, 0, 1] becomes the
    // identity rotation.
    return glm::quat(v[3], v[0], v[1], v[2]);
}

std::int32_t ConfigNode::Layer() const {
    // A fraction or a non-number skips to the layer message below, while an integer beyond 32 bits
    // fails inside Int with that method's message.
    if (_json->is_number_integer()) {
        std::int32_t layer = Int();
        if (layer >= 0 && layer < 32)
            return layer;
    }
    Fail("a physics layer number from 0 to 31");
}

std::uint32_t ConfigNode::LayerMask() const {
    std::uint32_t mask = 0;
    if (!_json->is_array())
        Fail("an array of physics layer numbers");
    // Layer keeps the shift below 32. [0, 3] gives 1 | 8 = 9, a repeated layer changes nothing and
    // an empty list gives 0.
    for (const ConfigNode& layer : Elements())
        mask |= 1u << layer.Layer();
    return mask;
}

std::vector<ConfigNode> ConfigNode::Elements() const {
    if (!_json->is_array())
        Fail("an array");
    std::vector<ConfigNode> elements;
    elements.reserve(_json->size());
    for (std::size_t i = 0; i < _json->size(); ++i)
        elements.emplace_back((*_json)[i], fmt::format("{}/{}", _path, i), _file);
    return elements;
}

std::vector<std::string> ConfigNode::Strings() const {
    std::vector<std::string> strings;
    for (const ConfigNode& element : Elements())
        strings.push_back(element.String());
    return strings;
}

void ConfigNode::ReadObject(const std::function<void(ConfigObject&)>& read) const {
    if (!_json->is_object())
        Fail("an object");
    ConfigObject object(*this);
    // The check for unknown members must follow the reader, because only then is the set of
    // requested keys complete.
    read(object);
    object.RejectUnknown();
}

std::optional<ConfigNode> ConfigObject::Member(std::string_view key) {
    // The key is noted even when it is absent; that is harmless, since RejectUnknown walks only
    // the members present.
    _used.emplace(key);
    auto found = _node.Json().find(key);
    if (found == _node.Json().end())
        return std::nullopt;
    return ConfigNode(*found, _node.Path() + "/" + PointerToken(key), _node.File());
}

ConfigNode ConfigObject::Required(std::string_view key) {
    std::optional<ConfigNode> member = Member(key);
    // A missing member has no value or path of its own, so the failure is reported at the
    // enclosing object.
    if (!member)
        _node.Fail(fmt::format("a member \"{}\"", key));
    return *member;
}

// In all the Read overloads an absent key leaves `out` untouched, while a present null counts as a
// value of the wrong type and fails.
void ConfigObject::Read(std::string_view key, std::int32_t& out) {
    if (auto member = Member(key))
        out = member->Int();
}

void ConfigObject::Read(std::string_view key, float& out) {
    if (auto member = Member(key))
        out = member->Float();
}

void ConfigObject::Read(std::string_view key, bool& out) {
    if (auto member = Member(key))
        out = member->Bool();
}

void ConfigObject::Read(std::string_view key, std::string& out) {
    if (auto member = Member(key))
        out = member->String();
}

void ConfigObject::Read(std::string_view key, glm::vec3& out) {
    if (auto member = Member(key))
        out = member->Vec3();
}

void ConfigObject::Read(std::string_view key, std::vector<std::string>& out) {
    if (auto member = Member(key))
        out = member->Strings();
}

void ConfigObject::RejectUnknown() const {
    // The library keeps object keys sorted by default, so with several unknown members the first
    // in key order is reported, not the first in the file.
    for (const auto& [key, value] : _node.Json().items())
        if (!_used.contains(key))
            throw ConfigError{fmt::format("{}: {}/{}: unknown member (expected one of the record's fields)",
                                          _node.File(), _node.Path(), PointerToken(key))};
}

} // namespace Client
