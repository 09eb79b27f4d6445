/*
 * Appends the records of a binary save stream to one byte buffer, with each call returning the
 * builder so that calls can be chained. Small calls write single fields and larger ones combine
 * them into records. Nothing is checked, so the caller decides the order and can write broken
 * streams on purpose.
 */
#pragma once

#include "game/core/save/NrbfRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tavrine::Test {

/// Builds streams record by record, for cases that the game's writer never produces.
class NrbfStreamBuilder {
public:
    NrbfStreamBuilder& Byte(std::uint8_t value) {
        _bytes.push_back(value);
        return *this;
    }
    NrbfStreamBuilder& Record(Nrbf::RecordType type) { return Byte(static_cast<std::uint8_t>(type)); }
    NrbfStreamBuilder& Type(Nrbf::BinaryType type) { return Byte(static_cast<std::uint8_t>(type)); }
    NrbfStreamBuilder& Primitive(Nrbf::PrimitiveType type) { return Byte(static_cast<std::uint8_t>(type)); }
    // Writes the lowest byte first, so -3 becomes FD FF FF FF. The shift works on the unsigned
    // value.
    NrbfStreamBuilder& Int32(std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        return *this;
    }
    // The length is written as one byte, so the text must be at most 127 bytes long: in this
    // format a set high bit means that another length byte follows.
    NrbfStreamBuilder& String(std::string_view text) {
        Byte(static_cast<std::uint8_t>(text.size()));
        _bytes.insert(_bytes.end(), text.begin(), text.end());
        return *this;
    }
    NrbfStreamBuilder& Header(std::int32_t rootId) {
        return Record(Nrbf::RecordType::SerializedStreamHeader).Int32(rootId).Int32(-1).Int32(1).Int32(0);
    }
    NrbfStreamBuilder& Library(std::int32_t id, std::string_view name) {
        return Record(Nrbf::RecordType::BinaryLibrary).Int32(id).String(name);
    }
    /// A class-with-members-and-types record's head: identifier, name and member names.
    NrbfStreamBuilder& ClassHead(Nrbf::RecordType type, std::int32_t id, std::string_view name,
                                 std::initializer_list<std::string_view> members) {
        // The head ends after the names. The caller adds the member types if the record kind has
        // them, then the library identifier and the values.
        Record(type).Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
        for (std::string_view member : members)
            String(member);
        return *this;
    }
    NrbfStreamBuilder& Reference(std::int32_t id) {
        return Record(Nrbf::RecordType::MemberReference).Int32(id);
    }
    NrbfStreamBuilder& Null() { return Record(Nrbf::RecordType::ObjectNull); }
    NrbfStreamBuilder& End() { return Record(Nrbf::RecordType::MessageEnd); }

    // The reference is valid only as long as the builder, so copy the bytes when the builder is a
    // temporary.
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace Tavrine::Test
