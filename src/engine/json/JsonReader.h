#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// The deepest nesting of objects and arrays a document may have; deeper documents are refused
/// before they are built.
inline constexpr int maxJsonDepth = 64;

/// Thrown by the reader at the first fault of a document; caught where the document's reader
/// returns its Result (see ReadJson), never across a module boundary.
class JsonException : public std::exception {
public:
    explicit JsonException(Error error) : _error(std::move(error)), _text(_error.Text()) {}
    const Error& Err() const { return _error; }
    const char* what() const noexcept override { return _text.c_str(); }

private:
    Error _error;
    std::string _text;
};

/// A parsed document: the file name for messages and its JSON tree.
struct JsonDocument {
    std::string file; ///< As shown in messages (relative to the content folder when loaded from it).
    nlohmann::ordered_json root;

    /// Reads and parses a file; throws JsonException naming the file and where it is malformed.
    static std::shared_ptr<const JsonDocument> Load(const std::filesystem::path& path, std::string shownName);
    static std::shared_ptr<const JsonDocument> Parse(std::string_view text, std::string shownName);
};

/// How a value appears in messages: text quoted, numbers as written, long values cut short.
std::string DescribeJson(const nlohmann::ordered_json& value);

/// One value of a document with its JSON path (a JSON pointer such as "/children/0/radius"). Every
/// read checks the type and throws a JsonException naming the file, the path, what was expected
/// there and the value found.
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
    bool IsNumber() const { return _value->is_number(); }
    bool IsNull() const { return _value->is_null(); }

    /// A member that must be there (this node must be an object).
    JsonNode operator[](std::string_view key) const;
    /// A member that may be absent.
    std::optional<JsonNode> Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key).has_value(); }
    /// Fails on any member whose name is not in `known` (catches misspelt members).
    void ExpectOnly(std::initializer_list<std::string_view> known) const;
    /// Visits every member of an object in file order.
    void ForEachMember(const std::function<void(const std::string& key, const JsonNode& value)>& visit) const;

    std::size_t Size() const; ///< Elements of an array (this node must be an array).
    JsonNode At(std::size_t index) const;
    /// Every element of an array.
    std::vector<JsonNode> Elements() const;
    /// An array of strings.
    std::vector<std::string> Strings() const;
    /// Reads an object with `read`, then fails on any member `read` did not ask for.
    void ReadObject(const std::function<void(class JsonObject&)>& read) const;
    /// A non-empty array's size.
    std::size_t NonEmptySize() const;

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
    glm::vec2 Vec2() const;
    glm::vec3 Vec3() const;
    /// "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] with each part from 0 to 1.
    glm::vec4 Color() const;

    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string fallback) const;
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;

    /// The enumerator this string names, from `names`.
    template <class E> E Enum(std::initializer_list<std::pair<std::string_view, E>> names) const {
        std::string known;
        if (_value->is_string())
            for (const auto& [name, value] : names)
                if (_value->get_ref<const std::string&>() == name)
                    return value;
        for (const auto& [name, value] : names)
            known += (known.empty() ? "" : ", ") + std::string(name);
        Fail("one of " + known);
    }

    /// Throws a JsonException at this node: expected `expected`, found this node's value.
    [[noreturn]] void Fail(std::string expected) const;
    /// Throws a JsonException at this node with the found value described by the caller.
    [[noreturn]] void Fail(std::string expected, std::string found) const;

private:
    const JsonDocument* _document;
    const nlohmann::ordered_json* _value;
    std::string _path;
};

/// The members of an object being read: each member asked for is marked, and Done() refuses the
/// first member nobody asked for, naming it. Members not present keep the caller's defaults.
class JsonObject {
public:
    explicit JsonObject(const JsonNode& node);

    const JsonNode& Node() const { return _node; }
    /// The member `key`, if present.
    std::optional<JsonNode> Find(std::string_view key);
    /// The member `key`; fails when it is absent.
    JsonNode operator[](std::string_view key);
    /// Marks `key` as read by someone else (such as a "type" member read before dispatch).
    void Skip(std::string_view key) { _used.emplace(key); }

    /// Reads the member into `out` when present (bool, int, float, std::string, glm::vec2,
    /// glm::vec3, glm::vec4 as a colour, and std::vector<std::string>).
    template <class V> void Read(std::string_view key, V& out) {
        if (auto member = Find(key))
            out = Value<V>(*member);
    }

    /// Fails on the first member that was not asked for.
    void Done() const;

private:
    template <class V> static V Value(const JsonNode& node) {
        if constexpr (std::is_same_v<V, bool>)
            return node.Bool();
        else if constexpr (std::is_same_v<V, int>)
            return node.Int();
        else if constexpr (std::is_same_v<V, float>)
            return node.Float();
        else if constexpr (std::is_same_v<V, std::string>)
            return node.String();
        else if constexpr (std::is_same_v<V, glm::vec2>)
            return node.Vec2();
        else if constexpr (std::is_same_v<V, glm::vec3>)
            return node.Vec3();
        else if constexpr (std::is_same_v<V, glm::vec4>)
            return node.Color();
        else if constexpr (std::is_same_v<V, std::vector<std::string>>)
            return node.Strings();
        else
            static_assert(sizeof(V) == 0, "no reader for this member type");
    }

    JsonNode _node;
    std::set<std::string, std::less<>> _used;
};

/// Runs `read` (which throws through JsonNode::Fail) and returns its value, or the fault it threw.
template <class Read> auto ReadJson(Read&& read) -> Result<std::invoke_result_t<Read>> {
    using T = std::invoke_result_t<Read>;
    try {
        if constexpr (std::is_void_v<T>) {
            read();
            return {};
        } else {
            return read();
        }
    } catch (const JsonException& e) {
        return e.Err();
    }
}

/// Reads `file` into a record with `read` (a function of the root node that throws through
/// JsonNode::Fail).
template <class Read>
auto LoadRecord(const std::filesystem::path& file, const std::string& shownName, Read&& read) {
    return ReadJson([&] { return read(JsonNode(*JsonDocument::Load(file, shownName))); });
}

/// Reads a record from text; `shownName` names it in messages.
template <class Read> auto ParseRecord(std::string_view text, const std::string& shownName, Read&& read) {
    return ReadJson([&] { return read(JsonNode(*JsonDocument::Parse(text, shownName))); });
}

} // namespace Engine
