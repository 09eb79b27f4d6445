/*
 * Builds the byte stream in one forward pass: Write puts down the header and the library record,
 * hands the graph's objects to WriteObject one by one, and closes the stream. All output goes
 * through a single ByteSink, which only appends, so the order of the calls is the layout of the
 * file and no earlier byte is patched.
 */
#include "game/core/save/NrbfWriter.h"

#include "game/core/save/NrbfRecords.h"

#include <cassert>

namespace Tavrine {
namespace {

using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::RecordType;

class ByteSink {
public:
    void Byte(std::uint8_t value) { _bytes.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        // Low byte first: 1 becomes 01 00 00 00. The shifts work on the unsigned copy, so -1 comes
        // out as FF FF FF FF.
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(bits >> shift));
    }
    /// A length-prefixed string: the UTF-8 byte count in 7-bit groups, then the bytes.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The low seven bits go first, and 0x80 marks that another group follows: a length of 200
        // gives C8 01. The test comes last so that an empty text still writes its single zero
        // byte.
        do {
            std::uint8_t group = length & 0x7F;
            length >>= 7;
            Byte(length ? group | 0x80 : group);
        } while (length);
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

// A null counts as class-typed because the member still has a declared class, so its typeName must
// be filled just as for a reference.
bool IsClassTyped(const NrbfValue& value) {
    return std::holds_alternative<NrbfReference>(value) || std::holds_alternative<NrbfNull>(value);
}

void WriteObject(ByteSink& out, const NrbfObject& object) {
    out.Record(RecordType::ClassWithMembersAndTypes);
    out.Int32(object.id);
    out.String(object.className);
    out.Int32(static_cast<std::int32_t>(object.members.size()));
    for (const NrbfMember& member : object.members)
        out.String(member.name);
    // Names, kinds, type details and values are separate runs, matched only by position. The four
    // loops must therefore walk the members in the same order.
    for (const NrbfMember& member : object.members) {
        assert(!std::holds_alternative<NrbfOtherValue>(member.value) && "the writer holds no other values");
        out.Byte(static_cast<std::uint8_t>(IsClassTyped(member.value) ? BinaryType::Class
                                                                      : BinaryType::Primitive));
    }
    for (const NrbfMember& member : object.members) {
        if (IsClassTyped(member.value)) {
            out.String(member.typeName);
            out.Int32(NrbfWriter::libraryId);
        } else {
            bool isBoolean = std::holds_alternative<bool>(member.value);
            out.Byte(static_cast<std::uint8_t>(isBoolean ? PrimitiveType::Boolean : PrimitiveType::Int32));
        }
    }
    out.Int32(NrbfWriter::libraryId);
    for (const NrbfMember& member : object.members) {
        if (const bool* flag = std::get_if<bool>(&member.value)) {
            out.Byte(*flag ? 1 : 0);
        } else if (const std::int32_t* number = std::get_if<std::int32_t>(&member.value)) {
            out.Int32(*number);
        } else if (const NrbfReference* reference = std::get_if<NrbfReference>(&member.value)) {
            out.Record(RecordType::MemberReference);
            out.Int32(reference->id);
        } else {
            out.Record(RecordType::ObjectNull);
        }
    }
}

} // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfGraph& graph, std::string_view libraryName) {
    ByteSink out;
    out.Record(RecordType::SerializedStreamHeader);
    out.Int32(graph.rootId);
    out.Int32(-1); // header identifier
    out.Int32(1);  // major version
    out.Int32(0);  // minor version
    out.Record(RecordType::BinaryLibrary);
    out.Int32(libraryId);
    out.String(libraryName);
    for (const NrbfObject& object : graph.objects)
        WriteObject(out, object);
    out.Record(RecordType::MessageEnd);
    return out.Take();
}

} // namespace Tavrine
