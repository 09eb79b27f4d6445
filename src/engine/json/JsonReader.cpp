/*
 * Parses JSON into a document and reads typed values from it, throwing a JsonException that names
 * the file, the place, what was expected and what was found. Load reads a file and hands its text
 * to Parse, which builds the tree through PathTrackingSax. JsonNode then walks the tree, and each
 * step down extends the path used in errors. JsonObject also remembers the keys asked for, so that
 * Done can refuse the members nobody read.
 */
#include "engine/json/JsonReader.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// Escapes a key for use in a JSON Pointer, where a slash separates the steps: "a/b~c" becomes
// "a~1b~0c". Going character by character keeps the new tildes from being escaped again.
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

// Dumping the text as a JSON string adds the quotes and escapes control characters, so an odd key
// stays readable in a message.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump();
}

/// Builds the document while keeping the JSON path of the value being read, so that a number out
/// of range and nesting beyond maxJsonDepth are named where they are.
class PathTrackingSax {
public:
    // Both the root and the file name are held by reference and must outlive the parse.
    PathTrackingSax(Json& root, const std::string& file) : _dom(root, true), _file(file) {}

    bool null() {
        return Value([&] { return _dom.null(); });
    }
    bool boolean(bool v) {
        return Value([&] { return _dom.boolean(v); });
    }
    bool number_integer(Json::number_integer_t v) {
        return Value([&] { return _dom.number_integer(v); });
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return Value([&] { return _dom.number_unsigned(v); });
    }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value([&] { return _dom.number_float(v, s); });
    }
    bool string(Json::string_t& v) {
        return Value([&] { return _dom.string(v); });
    }
    bool binary(Json::binary_t& v) {
        return Value([&] { return _dom.binary(v); });
    }
    bool start_object(std::size_t n) { return Open(false) && _dom.start_object(n); }
    bool key(Json::string_t& k) {
        // Stored before the member's value is read, so a fault inside the value is reported under
        // this key.
        _frames.back().key = k;
        return _dom.key(k);
    }
    bool end_object() { return Close() && _dom.end_object(); }
    bool start_array(std::size_t n) { return Open(true) && _dom.start_array(n); }
    bool end_array() { return Close() && _dom.end_array(); }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) // a number the parser cannot hold, such as 1e999
            throw JsonException({_file, CurrentPath(), "a number within the range of a double", token});
        // The library's message ends with what it wanted; its position is line and column.
        std::string message = e.what();
        std::string where;
        if (auto at = message.find(" at line "); at != std::string::npos) {
            auto colon = message.find(": ", at);
            where = message.substr(at + 4, colon - at - 4);
            // With no position in the message, only the bracketed prefix is cut off and the place
            // stays empty.
            message = message.substr(colon + 2);
        } else if (auto colon = message.find("] "); colon != std::string::npos) {
            message = message.substr(colon + 2);
        }
        throw JsonException({_file, where, "valid JSON (" + message + ")", ""});
    }

private:
    // One open object or array. An array uses index, the number of elements finished so far, which
    // is also the index of the one being read; an object uses key.
    struct Frame {
        bool array;
        std::size_t index = 0;
        std::string key;
    };

    template <class Build> bool Value(Build&& build) {
        bool ok = build();
        // Counted after the value is built, so the index moves on to the next element: in [1, 2,
        // 1e999] two values are done when the third fails, and the path ends in /2.
        if (!_frames.empty() && _frames.back().array)
            ++_frames.back().index;
        return ok;
    }
    bool Open(bool array) {
        // Checked before the new frame is pushed, so the path names the container that goes too
        // deep and not something inside it.
        if (static_cast<int>(_frames.size()) >= maxJsonDepth)
            throw JsonException({_file, CurrentPath(),
                                 fmt::format("objects and arrays nested at most {} deep", maxJsonDepth),
                                 "deeper nesting"});
        _frames.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        // With the closed frame gone, its parent is on top. Containers do not pass through Value,
        // so an array parent counts the finished one here.
        if (!_frames.empty() && _frames.back().array)
            ++_frames.back().index;
        return true;
    }
    // Joins the open frames from the outside in: reading b in {"a": [{"b": 1}]} gives "/a/0/b".
    std::string CurrentPath() const {
        std::string path;
        for (const Frame& frame : _frames) {
            path += '/';
            path += frame.array ? std::to_string(frame.index) : PointerToken(frame.key);
        }
        return path;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    const std::string& _file;
    std::vector<Frame> _frames;
};

} // namespace

std::string DescribeJson(const nlohmann::ordered_json& value) {
    constexpr std::size_t longest = 60;
    // Invalid UTF-8 is replaced, since the default handler would throw while an error is being
    // described.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > longest)
        text = text.substr(0, longest - 3) + "...";
    return text;
}

std::shared_ptr<const JsonDocument> JsonDocument::Load(const std::filesystem::path& path,
                                                       std::string shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw JsonException({std::move(shownName), "", "a readable file", ""});
    std::stringstream text;
    // The whole file is read before parsing, so the parser sees one block of text.
    text << in.rdbuf();
    return Parse(text.str(), std::move(shownName));
}

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view text, std::string shownName) {
    // Created first because the parser writes straight into its root and refers to its file name.
    // If parsing throws, the half-built document is freed with this pointer.
    auto document = std::make_shared<JsonDocument>();
    document->file = std::move(shownName);
    PathTrackingSax sax(document->root, document->file);
    try {
        // The result is not checked because the handler reports a syntax error by throwing, not by
        // returning false.
        Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const nlohmann::json::exception& e) {
        // Faults the reader does not word itself still name the file, never escape as the library's.
        throw JsonException({document->file, "", "valid JSON", e.what()});
    }
    return document;
}

void JsonNode::Fail(std::string expected) const {
    Fail(std::move(expected), DescribeJson(*_value));
}

void JsonNode::Fail(std::string expected, std::string found) const {
    // Always throws, so the readers below can go on after a failed check without a return.
    throw JsonException({_document->file, _path, std::move(expected), std::move(found)});
}

JsonNode JsonNode::operator[](std::string_view key) const {
    auto found = Find(key);
    if (!found)
        Fail(fmt::format("a member \"{}\"", key), "none");
    return *found;
}

// A missing key gives nullopt, while a member set to null counts as present. A value that is not
// an object is an error, not a missing key.
std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
    if (!_value->is_object())
        Fail("an object");
    auto it = _value->find(key);
    if (it == _value->end())
        return std::nullopt;
    return JsonNode(*_document, *it, _path + "/" + PointerToken(key));
}

void JsonNode::ExpectOnly(std::initializer_list<std::string_view> known) const {
    if (!_value->is_object())
        Fail("an object");
    // Members are visited in document order, so the first unknown one is reported, at its own
    // path. An empty list of known names refuses every member.
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || name == it.key();
        if (isKnown)
            continue;
        std::string names;
        for (std::string_view name : known)
            names += (names.empty() ? "" : ", ") + std::string(name);
        JsonNode(*_document, *it, _path + "/" + PointerToken(it.key()))
            .Fail(fmt::format("a known member ({})", names), "the unknown member " + Quoted(it.key()));
    }
}

void JsonNode::ForEachMember(
    const std::function<void(const std::string& key, const JsonNode& value)>& visit) const {
    if (!_value->is_object())
        Fail("an object");
    for (auto it = _value->begin(); it != _value->end(); ++it)
        visit(it.key(), JsonNode(*_document, *it, _path + "/" + PointerToken(it.key())));
}

std::size_t JsonNode::Size() const {
    if (!_value->is_array())
        Fail("an array");
    return _value->size();
}

std::size_t JsonNode::NonEmptySize() const {
    std::size_t size = Size();
    if (size == 0)
        Fail("a list of at least one element");
    return size;
}

JsonNode JsonNode::At(std::size_t index) const {
    // Size fails first when the value is not an array, so the index is only compared with a real
    // length.
    if (index >= Size())
        Fail(fmt::format("an element at index {}", index));
    return JsonNode(*_document, (*_value)[index], _path + "/" + std::to_string(index));
}

std::vector<JsonNode> JsonNode::Elements() const {
    std::vector<JsonNode> elements;
    elements.reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i)
        elements.push_back(At(i));
    return elements;
}

std::vector<std::string> JsonNode::Strings() const {
    std::vector<std::string> strings;
    // An element that is not a string fails under its own index, not under the path of the list.
    for (const JsonNode& element : Elements())
        strings.push_back(element.String());
    return strings;
}

// The keys that the callback asks for are the ones allowed. It must look up optional keys too,
// even when it has no use for them, or Done will refuse them where they occur.
void JsonNode::ReadObject(const std::function<void(JsonObject&)>& read) const {
    JsonObject object(*this);
    read(object);
    object.Done();
}

float JsonNode::Float() const {
    if (!_value->is_number())
        Fail("a number");
    double v = _value->get<double>();
    // Tested as a double, before narrowing: 1e39 is a valid double but lies above the largest
    // float, about 3.4e38.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
        Fail("a finite number that fits a 32-bit float");
    return static_cast<float>(v);
}

float JsonNode::Float(float min, float max) const {
    float v = Float();
    // Both limits are allowed values.
    if (v < min || v > max)
        Fail(fmt::format("a number from {} to {}", min, max));
    return v;
}

int JsonNode::Int() const {
    // A number written with a fraction or exponent, such as 3.0, is stored as floating point and
    // refused here.
    if (!_value->is_number_integer())
        Fail("an integer");
    // Large unsigned values are caught before the signed read below, where 18446744073709551615
    // would turn into -1 and pass.
    if (_value->is_number_unsigned() && _value->get<std::uint64_t>() > std::numeric_limits<int>::max())
        Fail("an integer that fits 32 bits");
    auto v = _value->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail("an integer that fits 32 bits");
    return static_cast<int>(v);
}

int JsonNode::Int(int min, int max) const {
    int v = Int();
    if (v < min || v > max)
        Fail(max == std::numeric_limits<int>::max() ? fmt::format("an integer of at least {}", min)
                                                    : fmt::format("an integer from {} to {}", min, max));
    return v;
}

std::uint32_t JsonNode::Uint() const {
    if (!_value->is_number_integer())
        Fail("an unsigned integer");
    // The parser stores integers without a minus sign as unsigned, so the signed branch has only
    // to refuse negatives. 4294967295 passes and 4294967296 fails.
    if (_value->is_number_unsigned()
            ? _value->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()
            : _value->get<std::int64_t>() < 0)
        Fail("an unsigned integer that fits 32 bits");
    return static_cast<std::uint32_t>(_value->get<std::uint64_t>());
}

bool JsonNode::Bool() const {
    if (!_value->is_boolean())
        Fail("true or false");
    return _value->get<bool>();
}

std::string JsonNode::String() const {
    if (!_value->is_string())
        Fail("a string");
    return _value->get<std::string>();
}

std::string JsonNode::Name() const {
    std::string s = String();
    if (s.empty())
        Fail("a non-empty name");
    return s;
}

glm::vec2 JsonNode::Vec2() const {
    // The exact length is required, so extra numbers are refused and not dropped. An element of
    // the wrong kind fails at its own path.
    if (!_value->is_array() || _value->size() != 2)
        Fail("an array of 2 numbers");
    return {At(0).Float(), At(1).Float()};
}

glm::vec3 JsonNode::Vec3() const {
    if (!_value->is_array() || _value->size() != 3)
        Fail("an array of 3 numbers");
    return {At(0).Float(), At(1).Float(), At(2).Float()};
}

glm::vec4 JsonNode::Color() const {
    constexpr const char* expected = "a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] from 0 to 1";
    if (_value->is_array()) {
        if (_value->size() != 3 && _value->size() != 4)
            Fail(expected);
        // Starts with every channel at 1, so a colour given with three channels is opaque.
        glm::vec4 color(1);
        for (std::size_t i = 0; i < _value->size(); ++i)
            color[static_cast<int>(i)] = At(i).Float(0, 1);
        return color;
    }
    // A value that is neither an array nor a string becomes empty text here and fails the length
    // check below.
    const std::string text = _value->is_string() ? _value->get<std::string>() : std::string();
    // The digits are checked before std::stoi, which would throw on some bad pairs and accept
    // others, such as "+1".
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        Fail(expected);
    glm::vec4 color(1);
    // Reads the pairs at positions 1, 3, 5 and, for nine characters, 7: "#ff8000" gives 255, 128
    // and 0, so 1, about 0.502 and 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
        color[static_cast<int>(i)] =
            static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
    return color;
}

// The fallback covers only an absent key, here and in the readers below. A member of the wrong
// type, null included, still fails.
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

JsonObject::JsonObject(const JsonNode& node) : _node(node) {
    // Checked at once, so a wrong type is reported even if no key is ever asked for.
    if (!node.IsObject())
        node.Fail("an object");
}

std::optional<JsonNode> JsonObject::Find(std::string_view key) {
    // Noted whether or not the member exists, so an absent optional key still appears among the
    // known names in an error.
    _used.emplace(key);
    return _node.Find(key);
}

JsonNode JsonObject::operator[](std::string_view key) {
    _used.emplace(key);
    return _node[key];
}

// Call it after the last lookup: a member not asked for by then is an error at its own path. The
// list of known names is made of the keys used.
void JsonObject::Done() const {
    _node.ForEachMember([&](const std::string& key, const JsonNode& value) {
        if (_used.find(key) != _used.end())
            return;
        std::string names;
        for (const std::string& name : _used)
            names += (names.empty() ? "" : ", ") + name;
        value.Fail(fmt::format("a known member ({})", names), "the unknown member " + Quoted(key));
    });
}

} // namespace Engine
