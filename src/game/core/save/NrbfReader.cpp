/*
 * Parses a serialized object graph in one forward pass over the bytes. After the header, the
 * record loop collects libraries, strings and class instances until the message-end record. Class
 * records read their member values recursively, and an object written inline becomes an object of
 * the graph with a reference in its place. Identifiers, libraries and class metadata are
 * remembered on the way, so later records can use them; references are checked only at the end,
 * since they may point forward. A failure at any depth is thrown as SaveReadError, which the
 * public entry point turns into a returned error.
 */
#include "game/core/save/NrbfReader.h"

#include "game/core/save/NrbfRecords.h"
#include "game/core/save/SaveReadError.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace Tavrine {
namespace {

using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::RecordType;

/// Deepest nesting of objects written inline inside other objects.
constexpr int maxInlineDepth = 64;
/// Bytes of graph a stream may build per byte it holds, plus a base (see Parser::Spend).
constexpr std::size_t budgetPerByte = 16;
// The base leaves room for the fixed size of the objects in a tiny stream: 100 bytes may build 16
// * 100 + 4096 = 5696 bytes.
constexpr std::size_t budgetBase = 4096;

// The declared type of one member. `primitiveType` is filled only for Primitive and
// PrimitiveArray, `typeName` only for SystemClass and Class.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Null;
    std::string typeName;
};

// What a class record declares once and ClassWithId records reuse. When `memberTypes` is filled,
// it runs parallel to `memberNames`.
struct ClassMetadata {
    std::string className;
    std::vector<std::string> memberNames;
    /// Empty when the class record carries no member types: every value is then a record of its own.
    std::vector<MemberType> memberTypes;
};

// Holds the state of one read. Parse moves the graph out, so a Parser serves for one call.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes)
        : _bytes(bytes), _budget(budgetPerByte * bytes.size() + budgetBase) {}

    NrbfGraph Parse() {
        ReadHeader();
        // Only the message-end record leaves the loop normally; a stream that stops without one
        // fails in Byte.
        while (true) {
            _recordStart = _offset;
            auto type = static_cast<RecordType>(Byte());
            if (type == RecordType::MessageEnd)
                break;
            if (type == RecordType::BinaryLibrary)
                ReadLibrary();
            else if (type == RecordType::BinaryObjectString)
                ReadString();
            else if (IsClassRecord(type))
                ReadClass(type, 0);
            else
                Fail("a library, string or class record between objects", RecordName(type));
        }
        CheckReferences();
        return std::move(_graph);
    }

private:
    /// Unwinds the read with what was expected at the record being read and what was found there.
    [[noreturn]] void Fail(std::string expected, std::string found) const {
        // The position is the start of the current record, not of the byte that failed: a bad
        // count inside a record that begins at byte 17 is reported as "byte 17".
        throw SaveReadError(
            Engine::Error{"", fmt::format("byte {}", _recordStart), std::move(expected), std::move(found)});
    }

    static std::string RecordName(RecordType type) {
        return fmt::format("record type {}", static_cast<int>(type));
    }

    // `_offset` never passes the end, because it advances only after Need has succeeded; the
    // subtraction therefore cannot wrap.
    std::size_t Remaining() const { return _bytes.size() - _offset; }

    void Need(std::size_t count, std::string_view what) {
        // Compared with what is left rather than added to `_offset`, so a huge count cannot
        // overflow the sum.
        if (count > Remaining())
            Fail(fmt::format("{} bytes for {}", count, what), fmt::format("{} bytes left", Remaining()));
    }

    std::uint8_t Byte() {
        Need(1, "a record");
        return _bytes[_offset++];
    }

    // Reads a little-endian value of `size` bytes, at most 8: the bytes 39 30 00 00 give 0x3039,
    // or 12345. Also used to step over values whose content is not kept.
    std::uint64_t Unsigned(std::size_t size) {
        Need(size, "a value");
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(_bytes[_offset + i]) << (8 * i);
        _offset += size;
        return value;
    }

    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }

    // Reads a count and checks that so many items could still follow, given the fewest bytes one
    // can take. This must come before the caller reserves memory for them.
    std::int32_t Count(std::string_view what, std::size_t minBytesEach) {
        std::int32_t count = Int32();
        if (count < 0)
            Fail(fmt::format("{}, 0 or more", what), std::to_string(count));
        Need(static_cast<std::size_t>(count) * minBytesEach, what);
        return count;
    }

    // Registers the identifier of a new object. Strings and class instances share one set, so
    // neither can take an identifier of the other; negative ones are accepted.
    std::int32_t ObjectId() {
        std::int32_t id = Int32();
        if (id == 0)
            Fail("an object identifier other than 0", "0");
        if (!_objectIds.insert(id).second)
            Fail("an object identifier not used before", fmt::format("identifier {} used twice", id));
        return id;
    }

    /// A length-prefixed string: its byte count in 7-bit groups (at most five), then UTF-8 bytes.
    std::string String() {
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            std::uint8_t part = Byte();
            // The fifth group starts at bit 28, so only its low three bits fit. The limit also
            // rules out the continuation bit, which ends the loop here at the latest.
            if (group == 4 && part > 0x07)
                Fail("a string length that fits in 31 bits", fmt::format("length byte {:#04x}", part));
            // The low group comes first: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * group);
            if (!(part & 0x80))
                break;
        }
        Need(length, "a string");
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _offset), length);
        _offset += length;
        return text;
    }

    void ReadHeader() {
        _recordStart = 0;
        if (auto type = static_cast<RecordType>(Byte()); type != RecordType::SerializedStreamHeader)
            Fail("a stream that starts with a serialization header", RecordName(type));
        _graph.rootId = Int32();
        Int32(); // header identifier, unused
        std::int32_t major = Int32();
        std::int32_t minor = Int32();
        if (major != 1 || minor != 0)
            Fail("format version 1.0", fmt::format("version {}.{}", major, minor));
    }

    void ReadLibrary() {
        std::int32_t id = Int32();
        String(); // the library name: readers ignore it
        if (!_libraries.insert(id).second)
            Fail("a library identifier not declared before", fmt::format("library {} declared twice", id));
    }

    // Libraries are recorded by ReadLibrary, so the declaration must already have been read,
    // either between objects or before a member value.
    void UseLibrary() {
        std::int32_t id = Int32();
        if (!_libraries.contains(id))
            Fail("a library declared before it is used", fmt::format("library {}, not declared", id));
    }

    std::int32_t ReadString() {
        std::int32_t id = ObjectId();
        // The text is read to step over it but not kept; the object is stored so that references
        // to the string can be resolved.
        String();
        _graph.objects.push_back({id, "System.String", {}});
        return id;
    }

    static bool IsClassRecord(RecordType type) {
        return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
               type == RecordType::ClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes ||
               type == RecordType::ClassWithMembersAndTypes;
    }

    // Reads the part that every class record with its own metadata begins with: identifier, class
    // name, member count and names.
    ClassMetadata ReadClassInfo(std::int32_t& id) {
        id = ObjectId();
        ClassMetadata metadata;
        metadata.className = String();
        // Each name takes at least its length byte, hence the minimum of 1.
        std::int32_t count = Count("the member count", 1);
        // `seen` below holds views into these strings. Without the reserve, a growing vector would
        // move them and leave the views dangling.
        metadata.memberNames.reserve(count);
        std::set<std::string_view> seen;
        for (std::int32_t i = 0; i < count; ++i) {
            metadata.memberNames.push_back(String());
            if (!seen.insert(metadata.memberNames.back()).second)
                Fail(fmt::format("members of {} with distinct names", metadata.className),
                     fmt::format("member {} twice", metadata.memberNames.back()));
        }
        return metadata;
    }

    void ReadMemberTypes(ClassMetadata& metadata) {
        std::size_t count = metadata.memberNames.size();
        // Each member has a one-byte code, so the count is checked against the stream before the
        // resize.
        Need(count, "the member types");
        metadata.memberTypes.resize(count);
        for (MemberType& type : metadata.memberTypes) {
            std::uint8_t code = Byte();
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                Fail("a member type from 0 to 7", std::to_string(code));
            type.binaryType = static_cast<BinaryType>(code);
        }
        // A second pass, because the stream holds the codes of all members first and then the
        // details of those that need them, in the same order.
        for (MemberType& type : metadata.memberTypes) {
            switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.primitiveType = PrimitiveTypeCode();
                break;
            case BinaryType::SystemClass:
                type.typeName = String();
                break;
            case BinaryType::Class:
                type.typeName = String();
                Int32(); // the library of the member's class; the object's own record names its class
                break;
            default:
                break;
            }
        }
    }

    PrimitiveType PrimitiveTypeCode() {
        std::uint8_t code = Byte();
        // Null and String pass here as declared types, but ReadPrimitive has no case for them and
        // fails if a value is asked for.
        bool known = code >= 1 && code <= 18 && code != 4;
        if (!known)
            Fail("a primitive type from 1 to 18, other than 4", std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    // Reads one class instance and, through ReadValueRecord, the objects inside it. The record
    // loop starts at depth 0 and each inline level adds 1, so the limit bounds the recursion.
    // Returns the object's identifier for the reference that takes its place.
    std::int32_t ReadClass(RecordType type, int depth) {
        if (depth > maxInlineDepth)
            Fail(fmt::format("objects nested at most {} deep", maxInlineDepth), "objects nested too deeply");
        std::int32_t id = 0;
        // One metadata serves the objects that reuse it, and this pointer keeps it valid while
        // nested records are read.
        std::shared_ptr<const ClassMetadata> shared;
        if (type == RecordType::ClassWithId) {
            id = ObjectId();
            std::int32_t metadataId = Int32();
            auto found = _metadata.find(metadataId);
            if (found == _metadata.end())
                Fail(fmt::format("object {} to reuse the metadata of an earlier class record", id),
                     fmt::format("the metadata of {}, which no class record before it has", metadataId));
            shared = found->second;
        } else {
            auto read = std::make_shared<ClassMetadata>(ReadClassInfo(id));
            bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                         type == RecordType::ClassWithMembersAndTypes;
            if (typed)
                ReadMemberTypes(*read);
            // The library identifier follows the member types in the record, so it can be read
            // only after them. System classes have none.
            if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes)
                UseLibrary();
            // Stored before the member values are read, so that an inline object among them can
            // already reuse this metadata.
            _metadata.emplace(id, read);
            shared = read;
        }
        const ClassMetadata& metadata = *shared;
        // Charged before the copy is made, as are the member names and type names below.
        Spend(metadata.className.size() + sizeof(NrbfObject));
        NrbfObject object{id, metadata.className, {}};
        object.members.reserve(metadata.memberNames.size());
        for (std::size_t i = 0; i < metadata.memberNames.size(); ++i) {
            Spend(metadata.memberNames[i].size() + sizeof(NrbfMember));
            NrbfMember member{metadata.memberNames[i], {}, NrbfNull{}};
            // Without declared types, even a primitive comes as a record that names its own type.
            if (metadata.memberTypes.empty()) {
                member.value = ReadValueRecord(depth);
            } else {
                const MemberType& memberType = metadata.memberTypes[i];
                Spend(memberType.typeName.size());
                member.typeName = memberType.typeName;
                // A value declared as primitive is written bare, with no record type before it;
                // any other starts with a record of its own.
                if (memberType.binaryType == BinaryType::Primitive)
                    member.value = ReadPrimitive(memberType.primitiveType);
                else
                    member.value = ReadValueRecord(depth);
            }
            object.members.push_back(std::move(member));
        }
        // Added once its members are complete, so inline objects stand before the object that
        // holds them. The root is to be found by `rootId`, not by position.
        _graph.objects.push_back(std::move(object));
        return id;
    }

    // Reads a member value that comes as a record. Strings and class instances met here are stored
    // in the graph, and the member gets a reference to them, just as if they had been written
    // elsewhere.
    NrbfValue ReadValueRecord(int depth) {
        // Moved to the inner record, so that an error names it and not the object around it.
        _recordStart = _offset;
        auto type = static_cast<RecordType>(Byte());
        // A library may be declared just before the value that first needs it; any number of them
        // are taken in before the value itself.
        while (type == RecordType::BinaryLibrary) {
            ReadLibrary();
            _recordStart = _offset;
            type = static_cast<RecordType>(Byte());
        }
        switch (type) {
        case RecordType::ObjectNull:
            return NrbfNull{};
        case RecordType::MemberReference: {
            std::int32_t id = Int32();
            if (id == 0)
                Fail("a reference to an object other than 0", "a reference to object 0");
            // The target may come later in the stream, so it is kept for CheckReferences.
            // References to inline objects need no check: their identifiers were registered when
            // they were read.
            _references.push_back(id);
            return NrbfReference{id};
        }
        case RecordType::MemberPrimitiveTyped: {
            PrimitiveType primitive = PrimitiveTypeCode();
            return ReadPrimitive(primitive);
        }
        case RecordType::BinaryObjectString:
            return NrbfReference{ReadString()};
        default:
            if (IsClassRecord(type))
                return NrbfReference{ReadClass(type, depth + 1)};
            Fail("a null, reference, primitive, string or class record as a member value", RecordName(type));
        }
    }

    // Keeps the value of a boolean or an Int32. Other types are stepped over by their exact width,
    // so that the next read starts in the right place, and only their type is returned.
    NrbfValue ReadPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean: {
            std::uint8_t value = Byte();
            if (value > 1)
                Fail("a boolean, 0 or 1", fmt::format("boolean value {}", value));
            return value == 1;
        }
        case PrimitiveType::Int32:
            return Int32();
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            Unsigned(1);
            break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            Unsigned(2);
            break;
        case PrimitiveType::Single:
        case PrimitiveType::UInt32:
            Unsigned(4);
            break;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            Unsigned(8);
            break;
        case PrimitiveType::Decimal:
            // A decimal is written as length-prefixed text, not as a fixed number of bytes.
            String();
            break;
        case PrimitiveType::Char:
            ReadChar();
            break;
        default:
            Fail("a primitive type that has a value",
                 fmt::format("primitive type {}", static_cast<int>(type)));
        }
        return NrbfOtherValue{static_cast<std::uint8_t>(type)};
    }

    /// One character in UTF-8: the lead byte tells how many continuation bytes follow.
    void ReadChar() {
        std::uint8_t lead = Byte();
        if (lead < 0x80)
            return;
        // Lead bytes C0 and C1 could only begin overlong forms, and those from F5 up lie beyond
        // the last code point. A character E2 82 AC has lead E2, so two more bytes are skipped.
        if (lead >= 0xC2 && lead < 0xE0)
            Unsigned(1);
        else if (lead >= 0xE0 && lead < 0xF0)
            Unsigned(2);
        else if (lead >= 0xF0 && lead < 0xF5)
            Unsigned(3);
        else
            Fail("a character in UTF-8", fmt::format("a character that starts with byte {:#04x}", lead));
    }

    /// Objects that reuse metadata copy its member names: a budget in proportion to the stream's size
    /// keeps a small stream from describing a huge graph.
    void Spend(std::size_t bytes) {
        // Tested before the subtraction, since an unsigned budget would wrap round to a huge one.
        if (bytes > _budget)
            Fail("a graph in proportion to the size of its stream",
                 "a stream that describes a graph far larger than itself");
        _budget -= bytes;
    }

    void CheckReferences() {
        // The fault belongs to no single record, so the error gives the position just after the
        // message-end record.
        _recordStart = _offset;
        if (!_objectIds.contains(_graph.rootId))
            Fail("the root object in the stream", fmt::format("no root object {}", _graph.rootId));
        for (std::int32_t id : _references)
            if (!_objectIds.contains(id))
                Fail("references to objects in the stream",
                     fmt::format("a reference to object {}, which is not in it", id));
    }

    // A view only: the caller's bytes must stay alive until Parse returns.
    std::span<const std::uint8_t> _bytes;
    std::size_t _offset = 0;
    std::size_t _recordStart = 0;
    NrbfGraph _graph;
    std::size_t _budget;
    // Keyed by the identifier of the object whose record declared the metadata, which is what a
    // ClassWithId record names.
    std::map<std::int32_t, std::shared_ptr<const ClassMetadata>> _metadata;
    std::set<std::int32_t> _libraries;
    std::set<std::int32_t> _objectIds;
    std::vector<std::int32_t> _references;
};

} // namespace

Engine::Result<NrbfGraph> NrbfReader::Read(std::span<const std::uint8_t> bytes) {
    try {
        // Only SaveReadError becomes a returned error; the partly built graph is dropped with the
        // Parser.
        return Parser(bytes).Parse();
    } catch (const SaveReadError& failure) {
        return failure.Error();
    }
}

} // namespace Tavrine
