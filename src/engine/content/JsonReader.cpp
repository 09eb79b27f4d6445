/*
 * Parses JSON text and gives type-checked access to its values, reporting every mismatch through
 * Fail as a ContentException. A JsonDocument owns the tree, while each JsonNode is a light view
 * with raw pointers into it, so the document must outlive its nodes. Find and At create child
 * nodes and extend the path as they descend, which is how an error can name the exact value. The
 * ranged, keyed and vector reads build on the plain ones and inherit their checks.
 */
#include "engine/content/JsonReader.h"

#include "engine/scene/Euler.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine {
namespace {

// Escapes a key as a JSON Pointer token, so that a slash inside a name is not taken for a level of
// the path. The key "a/b~c" becomes "a~1b~0c". Working character by character keeps the "~" of an
// inserted escape from being escaped again.
std::string PointerToken(std::string_view key) {
    std::string token;
    for (char c : key) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

// Words the value found for the "not ..." half of a message. Objects and arrays are only named,
// since printing their contents could flood the message; numbers reach the default case and are
// printed as JSON.
std::string Describe(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
        return "null";
    case nlohmann::ordered_json::value_t::object:
        return "an object";
    case nlohmann::ordered_json::value_t::array:
        return "an array";
    case nlohmann::ordered_json::value_t::string:
        return "the string \"" + value.get<std::string>() + "\"";
    case nlohmann::ordered_json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    default:
        return value.dump();
    }
}

} // namespace

std::shared_ptr<const JsonDocument> JsonDocument::Load(const std::filesystem::path& path,
                                                       std::string shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentException({std::move(shownName), "", "a readable file"});
    // The whole file is read into memory before parsing. An empty file opens normally and is then
    // rejected by the parser.
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(shownName));
}

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view text, std::string shownName) {
    auto document = std::make_shared<JsonDocument>();
    // Set before parsing because the handler below takes the file name from the document.
    document->file = std::move(shownName);
    try {
        document->root = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // The library's message carries the line and column of the fault.
        throw ContentException({document->file, "", fmt::format("valid JSON ({})", e.what())});
    }
    return document;
}

void JsonNode::Fail(std::string expected) const {
    throw ContentException({_document->file, _path, std::move(expected)});
}

// Absence is reported at this node's path, since the missing member has none of its own. A member
// that is present but null is returned like any other.
JsonNode JsonNode::operator[](std::string_view key) const {
    auto found = Find(key);
    if (!found)
        Fail(fmt::format("a member \"{}\"", key));
    return *found;
}

// An empty result means only that the key is absent. Calling this on something other than an
// object fails, so Has and the reads with a fallback fail there too.
std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
    if (!_value->is_object())
        Fail("an object, not " + Describe(*_value));
    auto it = _value->find(key);
    if (it == _value->end())
        return std::nullopt;
    return JsonNode(*_document, *it, _path + "/" + PointerToken(key));
}

void JsonNode::ExpectOnly(std::initializer_list<std::string_view> known) const {
    if (!_value->is_object())
        Fail("an object, not " + Describe(*_value));
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || name == it.key();
        if (isKnown)
            continue;
        std::string names;
        for (std::string_view name : known)
            names += (names.empty() ? "" : ", ") + std::string(name);
        // The failure is raised on the unknown member itself, so its path points at the misspelt
        // name. The first such member in file order ends the check.
        JsonNode(*_document, *it, _path + "/" + PointerToken(it.key()))
            .Fail(fmt::format("one of the members {} (\"{}\" is not a known member)", names, it.key()));
    }
}

void JsonNode::ForEachMember(
    const std::function<void(const std::string& key, const JsonNode& value)>& visit) const {
    if (!_value->is_object())
        Fail("an object, not " + Describe(*_value));
    for (auto it = _value->begin(); it != _value->end(); ++it)
        visit(it.key(), JsonNode(*_document, *it, _path + "/" + PointerToken(it.key())));
}

std::size_t JsonNode::Size() const {
    if (!_value->is_array())
        Fail("an array, not " + Describe(*_value));
    return _value->size();
}

JsonNode JsonNode::At(std::size_t index) const {
    // Size fails first when this is not an array, so the indexing below is reached only with a
    // valid array and index.
    if (index >= Size())
        Fail(fmt::format("an element at index {}", index));
    return JsonNode(*_document, (*_value)[index], _path + "/" + std::to_string(index));
}

float JsonNode::Float() const {
    if (!_value->is_number())
        Fail("a number, not " + Describe(*_value));
    // Read as a double so that the range is tested before narrowing. For example, 1e39 exceeds the
    // float maximum of about 3.4e38 and fails instead of becoming infinity. Integers such as 2 are
    // accepted as well.
    double v = _value->get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
        Fail("a finite number that fits a 32-bit float");
    return static_cast<float>(v);
}

float JsonNode::Float(float min, float max) const {
    float v = Float();
    // Both ends are allowed. NaN, which would slip through these comparisons, has already been
    // refused by Float().
    if (v < min || v > max)
        Fail(fmt::format("a number from {} to {}, not {}", min, max, v));
    return v;
}

int JsonNode::Int() const {
    // Tests how the number is written, not its value: 5 passes, while 5.0 is stored as floating
    // point and fails.
    if (!_value->is_number_integer())
        Fail("an integer, not " + Describe(*_value));
    auto v = _value->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail("an integer that fits 32 bits");
    return static_cast<int>(v);
}

int JsonNode::Int(int min, int max) const {
    int v = Int();
    if (v < min || v > max)
        Fail(fmt::format("an integer from {} to {}, not {}", min, max, v));
    return v;
}

std::uint32_t JsonNode::Uint() const {
    if (!_value->is_number_integer())
        Fail("an unsigned integer, not " + Describe(*_value));
    auto v = _value->get<std::int64_t>();
    if (v < 0 || v > std::numeric_limits<std::uint32_t>::max())
        Fail("an unsigned integer that fits 32 bits");
    return static_cast<std::uint32_t>(v);
}

bool JsonNode::Bool() const {
    if (!_value->is_boolean())
        Fail("true or false, not " + Describe(*_value));
    return _value->get<bool>();
}

std::string JsonNode::String() const {
    if (!_value->is_string())
        Fail("a string, not " + Describe(*_value));
    return _value->get<std::string>();
}

std::string JsonNode::Name() const {
    std::string s = String();
    if (s.empty())
        Fail("a non-empty name");
    return s;
}

glm::vec3 JsonNode::Vec3() const {
    if (!_value->is_array() || _value->size() != 3)
        Fail("an array of 3 numbers, not " + Describe(*_value));
    // Each component goes through At, so a bad second element of "/position" is reported at
    // "/position/1".
    return {At(0).Float(), At(1).Float(), At(2).Float()};
}

glm::quat JsonNode::EulerRotation() const {
    return FromEuler(Vec3());
}

// The fallback stands in only for an absent member. A member that is null or of the wrong type
// still fails, unlike in FieldTable, where null counts as not given. The other keyed reads below
// follow the same rule.
float JsonNode::Float(std::string_view key, float fallback) const {
    auto n = Find(key);
    return n ? n->Float() : fallback;
}
int JsonNode::Int(std::string_view key, int fallback) const {
    auto n = Find(key);
    return n ? n->Int() : fallback;
}
bool JsonNode::Bool(std::string_view key, bool fallback) const {
    auto n = Find(key);
    return n ? n->Bool() : fallback;
}
std::string JsonNode::String(std::string_view key, std::string fallback) const {
    auto n = Find(key);
    return n ? n->String() : std::move(fallback);
}
glm::vec3 JsonNode::Vec3(std::string_view key, glm::vec3 fallback) const {
    auto n = Find(key);
    return n ? n->Vec3() : fallback;
}

} // namespace Engine
