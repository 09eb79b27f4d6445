#pragma once

#include "engine/content/ContentError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A parsed content document: the file name for messages and its JSON tree.
struct JsonDocument {
    std::string file; ///< As shown in messages (relative to the content folder when loaded from it).
    nlohmann::ordered_json root;

    /// Reads and parses a file; throws ContentException naming the file (and the line of a syntax error).
    static std::shared_ptr<const JsonDocument> Load(const std::filesystem::path& path, std::string shownName);
    static std::shared_ptr<const JsonDocument> Parse(std::string_view text, std::string shownName);
};

/// One value of a content document with its JSON path. Every read checks the type and throws a
/// ContentException naming the file, the path and what was expected.
class JsonNode {
public:
    JsonNode(const JsonDocument& document, const nlohmann::ordered_json& value, std::string path)
        : _document(&document), _value(&value), _path(std::move(path)) {}
    explicit JsonNode(const JsonDocument& document) : JsonNode(document, document.root, "") {}

    const std::string& Path() const { return _path; }
    const std::string& File() const { return _document->file; }
    const nlohmann::ordered_json& Raw() const { return *_value; }

    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }
    bool IsString() const { return _value->is_string(); }
    bool IsNull() const { return _value->is_null(); }

    /// A member that must be there (this node must be an object).
    JsonNode operator[](std::string_view key) const;
    /// A member that may be absent.
    std::optional<JsonNode> Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key).has_value(); }
    /// Fails on any member whose name is not in `known` (catches misspelt fields).
    void ExpectOnly(std::initializer_list<std::string_view> known) const;
    /// Visits every member of an object in file order.
    void ForEachMember(const std::function<void(const std::string& key, const JsonNode& value)>& visit) const;

    std::size_t Size() const; ///< Elements of an array (this node must be an array).
    JsonNode At(std::size_t index) const;

    float Float() const;
    /// A float within [min, max].
    float Float(float min, float max) const;
    int Int() const;
    int Int(int min, int max) const;
    std::uint32_t Uint() const;
    bool Bool() const;
    std::string String() const;
    /// A non-empty string.
    std::string Name() const;
    glm::vec3 Vec3() const;
    /// Euler angles in degrees [x, y, z] applied in the order z, x, y (yaw last).
    glm::quat EulerRotation() const;

    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string fallback) const;
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;

    /// Throws a ContentException at this node: "expected <expected>".
    [[noreturn]] void Fail(std::string expected) const;

private:
    const JsonDocument* _document;
    const nlohmann::ordered_json* _value;
    std::string _path;
};

/// Reads `file` into a record with `read` (a function of the root node that throws through
/// JsonNode::Fail); false with the fault in `error`.
template <class T, class Read>
bool LoadRecord(const std::filesystem::path& file, const std::string& shownName, T& out, ContentError& error,
                Read&& read) {
    try {
        auto document = JsonDocument::Load(file, shownName);
        out = read(JsonNode(*document));
        return true;
    } catch (const ContentException& e) {
        error = e.Error();
        return false;
    }
}

} // namespace Engine
