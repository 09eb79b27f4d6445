/*
 * Feeds byte streams to `SaveFormatter::Deserialize` and checks either the resulting state or the
 * error. Valid streams are built by hand to cover layouts that differ from the game's own, while
 * the truncation test cuts down a file made by `SaveFormatter::Serialize`. Malformed streams come
 * from one table, in which each entry pairs the bytes with the expected cause and place. The
 * helpers `RootWith` and `Money` write the common start of a stream, so that an entry spells out
 * little more than its defect.
 */
#include "game/core/save/NrbfReader.h"

#include "NrbfStreamBuilder.h"
#include "engine/json/ContentFaults.h"
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Tavrine {
namespace {

using Nrbf::BinaryType;
using Nrbf::PrimitiveType;
using Nrbf::RecordType;
using Test::NrbfStreamBuilder;

// The parts are held by pointer, so they must be created before their values can be set.
Client::SaveService AssortedState() {
    Client::SaveService state;
    state.CreateMissingParts();
    state.moneyService->SetAmount(1234);
    state.upgradeSaves->unitsLevel = 3;
    state.levelSaves->level = 17;
    state.playerSaves->experience = 60;
    state.netServiceSaves->isGdrpFirstShow = true;
    return state;
}

// What a standard writer may produce besides the game's own layout: a library of another name declared in
// a member, classes without member types whose values are typed primitive records, a class that reuses the
// metadata of an earlier one, objects inline and ahead, members in another order, extra members, other
// identifiers, and bytes after the message end.
TEST(NrbfReaderTest, ReadsEveryRecordKindAStandardWriterUsesForTheGraph) {
    // The root is object 7 and has no member types, so its six values follow as complete records
    // in the order of the names. Two are written inline, three are references to objects 40, 41
    // and 42 further on, and one is null.
    NrbfStreamBuilder stream;
    stream.Header(7).Library(9, "Some.Library, Version=1.0.0.0");
    stream
        .ClassHead(
            RecordType::ClassWithMembers, 7, "Client.SaveService",
            {"levelSaves", "oldMoney", "moneyService", "netServiceSaves", "upgradeSaves", "playerSaves"})
        .Int32(9);
    // The library record stands where the first member's value is expected. It declares a library
    // but is not a value itself, so the reader must go on to the class after it to fill
    // `levelSaves`.
    stream.Library(11, "Inline.Library")
        .ClassHead(RecordType::ClassWithMembersAndTypes, 12, "Client.LevelSaves", {"level"})
        .Type(BinaryType::Primitive)
        .Primitive(PrimitiveType::Int32)
        .Int32(11)
        .Int32(26);
    // This is the value of the unknown member `oldMoney`. It must still be read in full, both to
    // stay in step with the stream and because object 40 borrows its metadata. Its amount of 111
    // must not reach the state.
    stream.ClassHead(RecordType::ClassWithMembersAndTypes, 13, "Client.MoneyService", {"isDirty", "_amount"})
        .Type(BinaryType::Primitive)
        .Type(BinaryType::Primitive)
        .Primitive(PrimitiveType::Boolean)
        .Primitive(PrimitiveType::Int32)
        .Int32(9)
        .Byte(0)
        .Int32(111);
    // These are the last four root values: money, the null net part, upgrades and player.
    stream.Reference(40).Null().Reference(41).Reference(42);
    // Object 40 takes its class name, member names and types from object 13, so only the values
    // follow: a dirty flag of 1 and an amount of -5.
    stream.Record(RecordType::ClassWithId).Int32(40).Int32(13).Byte(1).Int32(-5);
    stream
        .ClassHead(RecordType::ClassWithMembers, 41, "Client.UpgradeSaves",
                   {"damageLevel", "hpLevel", "unitsLevel"})
        .Int32(9);
    // The values follow this class's own member order, so 3 is the damage level, 2 the health
    // level and 1 the units level. Matching by position in the game's layout would swap them.
    for (std::int32_t value : {3, 2, 1})
        stream.Record(RecordType::MemberPrimitiveTyped).Primitive(PrimitiveType::Int32).Int32(value);
    // All type bytes come first, then the extra information for the primitive ones, then the
    // library, then the values. The string member has no extra information, hence two primitive
    // types for three members.
    stream
        .ClassHead(RecordType::ClassWithMembersAndTypes, 42, "Client.PlayerSaves",
                   {"experience", "openUnitsCount", "note"})
        .Type(BinaryType::Primitive)
        .Type(BinaryType::Primitive)
        .Type(BinaryType::String)
        .Primitive(PrimitiveType::Int32)
        .Primitive(PrimitiveType::Int32)
        .Int32(9)
        .Int32(40)
        .Int32(5)
        .Record(RecordType::BinaryObjectString)
        .Int32(43)
        .String("hello");
    // Bytes after the end record must be ignored, even though 0xFF would be no valid record.
    stream.End().Byte(0xFF).Byte(0x00);

    Engine::Result<Client::SaveService> read = SaveFormatter::Deserialize(stream.Bytes());
    ASSERT_TRUE(Engine::Testing::Loaded(read));
    const Client::SaveService& state = *read;
    EXPECT_EQ(state.levelSaves->level, 26);
    EXPECT_EQ(state.moneyService->Amount(), -5);
    EXPECT_TRUE(state.moneyService->isDirty);
    // `Deserialize` keeps a null part as null and does not create a fresh one.
    EXPECT_EQ(state.netServiceSaves, nullptr);
    EXPECT_EQ(state.upgradeSaves->unitsLevel, 1);
    EXPECT_EQ(state.upgradeSaves->hpLevel, 2);
    EXPECT_EQ(state.upgradeSaves->damageLevel, 3);
    EXPECT_EQ(state.playerSaves->openUnitsCount, 5);
    EXPECT_EQ(state.playerSaves->experience, 40);
}

TEST(NrbfReaderTest, MembersAbsentFromAPartKeepTheirDefaults) {
    NrbfStreamBuilder stream;
    stream.Header(1).Library(2, "L");
    // A class-typed member carries the class name and its library, so the first 2 belongs to the
    // member's type and the second is the library of the root itself. The reference to object 3 is
    // the member's value.
    stream.ClassHead(RecordType::ClassWithMembersAndTypes, 1, "Client.SaveService", {"playerSaves"})
        .Type(BinaryType::Class)
        .String("Client.PlayerSaves")
        .Int32(2)
        .Int32(2)
        .Reference(3);
    stream.ClassHead(RecordType::ClassWithMembersAndTypes, 3, "Client.PlayerSaves", {"experience"})
        .Type(BinaryType::Primitive)
        .Primitive(PrimitiveType::Int32)
        .Int32(2)
        .Int32(30)
        .End();
    Engine::Result<Client::SaveService> read = SaveFormatter::Deserialize(stream.Bytes());
    ASSERT_TRUE(Engine::Testing::Loaded(read));
    const Client::SaveService& state = *read;
    EXPECT_EQ(state.moneyService, nullptr);
    EXPECT_EQ(state.playerSaves->experience, 30);
    // The count is 0 here, not the 2 that `CreateMissingParts` gives a fresh part: a stored part
    // that lacks a member gets the plain default.
    EXPECT_EQ(state.playerSaves->openUnitsCount, 0);
}

// The lengths run from 0 to one byte short of the whole file, so the last round lacks just the end
// record. Even then the reader must refuse the file, though all its objects are complete.
TEST(NrbfReaderTest, EveryTruncationOfAValidFileIsAReadFailure) {
    std::vector<std::uint8_t> bytes = SaveFormatter::Serialize(AssortedState());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Engine::Result<Client::SaveService> read = SaveFormatter::Deserialize(std::span(bytes).first(length));
        ASSERT_FALSE(read.Ok()) << length;
        EXPECT_THAT(read.Err().where, testing::StartsWith("byte ")) << length;
        EXPECT_FALSE(read.Err().expected.empty()) << length;
    }
}

/// A stream holding one `Client.SaveService` whose members are written by `members`.
std::vector<std::uint8_t> RootWith(std::initializer_list<std::string_view> names,
                                   const std::function<void(NrbfStreamBuilder&)>& values) {
    // The class has no member types, so `values` must write one complete record per name, in the
    // same order. The bytes are copied out on return, before the local builder is destroyed.
    NrbfStreamBuilder stream;
    stream.Header(1)
        .Library(2, "L")
        .ClassHead(RecordType::ClassWithMembers, 1, "Client.SaveService", names)
        .Int32(2);
    values(stream);
    return stream.End().Bytes();
}

// Stops after the `isDirty` value. The caller must append the amount in the width of `amountType`:
// one `Int32` call for a 32-bit integer, two for a 64-bit one. Library 2 must already be declared.
NrbfStreamBuilder& Money(NrbfStreamBuilder& stream, std::int32_t id, PrimitiveType amountType) {
    return stream
        .ClassHead(RecordType::ClassWithMembersAndTypes, id, "Client.MoneyService", {"isDirty", "_amount"})
        .Type(BinaryType::Primitive)
        .Type(BinaryType::Primitive)
        .Primitive(PrimitiveType::Boolean)
        .Primitive(amountType)
        .Int32(2)
        .Byte(0);
}

// A defect in the stream itself is placed by byte offset, which is the default. When the stream
// reads well but its objects do not fit the save, the place is the root object or a member's name.
struct BrokenStream {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;           ///< Part of the error's text: what was expected, what was found.
    const char* where = "byte "; ///< The start of the error's place: a byte offset, or a member.
};

std::vector<BrokenStream> BrokenStreams() {
    auto header = [] { return NrbfStreamBuilder().Header(1).Library(2, "L"); };
    std::vector<BrokenStream> cases;
    cases.push_back({"empty", {}, "expected 1 bytes for a record (found 0 bytes left)", "byte 0"});
    cases.push_back({"no header", NrbfStreamBuilder().Library(2, "L").End().Bytes(),
                     "expected a stream that starts with a serialization header (found record type 12)",
                     "byte 0"});
    // The header is written field by field because `Header` always puts version 1.0. The values
    // are root 1, header -1, major version 2 and minor version 0.
    cases.push_back({"version 2.0",
                     NrbfStreamBuilder()
                         .Record(RecordType::SerializedStreamHeader)
                         .Int32(1)
                         .Int32(-1)
                         .Int32(2)
                         .Int32(0)
                         .End()
                         .Bytes(),
                     "expected format version 1.0 (found version 2.0)", "byte 0"});
    // A member name takes at least its length byte, so 2147483647 members need at least that many
    // bytes. The reader must find the count impossible from the bytes left, rather than make room
    // for it.
    cases.push_back({"huge member count",
                     header()
                         .Record(RecordType::ClassWithMembers)
                         .Int32(1)
                         .String("Client.SaveService")
                         .Int32(0x7FFFFFFF)
                         .Bytes(),
                     "expected 2147483647 bytes for the member count"});
    cases.push_back({"negative member count",
                     header().Record(RecordType::ClassWithMembers).Int32(1).String("X").Int32(-3).Bytes(),
                     "expected the member count, 0 or more (found -3)"});
    // Each length byte holds 7 bits, lowest first, and its high bit says that another follows.
    // Four times 0xFF gives 28 set bits and 0x07 adds three, which makes 2147483647: a valid
    // length, but far more than the stream has left.
    cases.push_back({"huge string length",
                     header()
                         .Record(RecordType::ClassWithMembers)
                         .Int32(1)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0x07)
                         .Bytes(),
                     "bytes for a string"});
    // Here the fifth byte would add seven bits to the 28 before it, so the length itself is
    // refused before the bytes left matter.
    cases.push_back({"string length beyond 31 bits",
                     header()
                         .Record(RecordType::ClassWithMembers)
                         .Int32(1)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0xFF)
                         .Byte(0x7F)
                         .Bytes(),
                     "expected a string length that fits in 31 bits (found length byte 0x7f)"});
    cases.push_back({"unknown record", header().Byte(0x30).End().Bytes(), "(found record type 48)"});
    // The record kind has a name in the format, yet the reader must reject it just like an unknown
    // one.
    cases.push_back(
        {"array", header().Record(RecordType::ArraySinglePrimitive).Int32(1).Int32(0).Byte(8).End().Bytes(),
         "(found record type 15)"});
    // `RootWith` appends the end record, which is a single byte, so removing the last byte leaves
    // a complete object without an end. The error text is filled in after that.
    cases.push_back({"no message end", RootWith({"moneyService"}, [](auto& s) { s.Null(); }), ""});
    cases.back().bytes.pop_back();
    cases.back().error = "expected 1 bytes for a record (found 0 bytes left)";
    cases.push_back({"root missing", NrbfStreamBuilder().Header(5).Library(2, "L").End().Bytes(),
                     "(found no root object 5)"});
    cases.push_back({"dangling reference", RootWith({"moneyService"}, [](auto& s) { s.Reference(9); }),
                     "(found a reference to object 9, which is not in it)"});
    // The root already has identifier 1, and the money object inside it claims it again.
    cases.push_back({"duplicate identifier",
                     RootWith({"moneyService"}, [](auto& s) { Money(s, 1, PrimitiveType::Int32).Int32(0); }),
                     "(found identifier 1 used twice)"});
    cases.push_back({"library before declaration",
                     NrbfStreamBuilder()
                         .Header(1)
                         .ClassHead(RecordType::ClassWithMembers, 1, "Client.SaveService", {})
                         .Int32(2)
                         .End()
                         .Bytes(),
                     "expected a library declared before it is used (found library 2, not declared)"});
    // Object 1 asks for the metadata of object 8, but no class came before it.
    cases.push_back({"metadata of nothing",
                     header().Record(RecordType::ClassWithId).Int32(1).Int32(8).End().Bytes(),
                     "(found the metadata of 8, which no class record before it has)"});
    // The first byte names the boolean type and the second is the value, which may only be 0 or 1.
    cases.push_back({"boolean 2",
                     RootWith({"moneyService"},
                              [](auto& s) { s.Record(RecordType::MemberPrimitiveTyped).Byte(1).Byte(2); }),
                     "expected a boolean, 0 or 1 (found boolean value 2)"});
    cases.push_back({"duplicate member", RootWith({"a", "a"}, [](auto& s) { s.Null().Null(); }),
                     "expected members of Client.SaveService with distinct names (found member a twice)"});
    cases.push_back({"wrong root class",
                     NrbfStreamBuilder()
                         .Header(1)
                         .Library(2, "L")
                         .ClassHead(RecordType::ClassWithMembers, 1, "Client.Other", {})
                         .Int32(2)
                         .End()
                         .Bytes(),
                     "expected a Client.SaveService (found a Client.Other)", "the root object"});
    // Two zero `Int32` calls make up the eight bytes of the 64-bit amount. The stream therefore
    // reads to its end, and the failure comes from the member's type even though the value 0 would
    // fit.
    cases.push_back(
        {"amount of another type",
         RootWith({"moneyService"}, [](auto& s) { Money(s, 3, PrimitiveType::Int64).Int32(0).Int32(0); }),
         "expected a 32-bit integer (found a value of primitive type 9)", "Client.MoneyService._amount"});
    cases.push_back(
        {"part of another class",
         RootWith(
             {"moneyService"},
             [](auto& s) { s.ClassHead(RecordType::ClassWithMembers, 3, "Client.LevelSaves", {}).Int32(2); }),
         "expected a Client.MoneyService (found a Client.LevelSaves)", "Client.SaveService.moneyService"});
    cases.push_back({"part that is a number",
                     RootWith({"moneyService"},
                              [](auto& s) { s.Record(RecordType::MemberPrimitiveTyped).Byte(8).Int32(4); }),
                     "expected a Client.MoneyService (found a 32-bit integer)",
                     "Client.SaveService.moneyService"});
    // Each object's only value is the next object, so the nesting grows by one per round. With 100
    // levels the limit of 64 is passed before the unfinished stream runs out, which would
    // otherwise give a different error.
    NrbfStreamBuilder deep;
    deep.Header(1).Library(2, "L");
    for (int id = 1; id <= 100; ++id)
        deep.ClassHead(RecordType::ClassWithMembers, id, "Nested", {"inner"}).Int32(2);
    cases.push_back({"nested too deeply", deep.Bytes(), "expected objects nested at most 64 deep"});
    return cases;
}

TEST(NrbfReaderTest, MalformedStreamsFailWithThePlaceAndTheCause) {
    for (const BrokenStream& broken : BrokenStreams()) {
        Engine::Result<Client::SaveService> read = SaveFormatter::Deserialize(broken.bytes);
        ASSERT_FALSE(read.Ok()) << broken.what;
        const Engine::Error& error = read.Err();
        // `Deserialize` receives bytes without a path, so it has no file to report.
        EXPECT_TRUE(error.file.empty()) << broken.what << ": the caller names the file";
        EXPECT_THAT(error.where, testing::StartsWith(broken.where)) << broken.what;
        EXPECT_THAT(error.Text(), testing::HasSubstr(broken.error)) << broken.what;
    }
}

} // namespace
} // namespace Tavrine
