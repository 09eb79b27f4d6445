#include "game/core/save/NrbfReader.h"

#include "NrbfStreamBuilder.h"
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
    NrbfStreamBuilder stream;
    stream.Header(7).Library(9, "Some.Library, Version=1.0.0.0");
    stream
        .ClassHead(
            RecordType::ClassWithMembers, 7, "Client.SaveService",
            {"levelSaves", "oldMoney", "moneyService", "netServiceSaves", "upgradeSaves", "playerSaves"})
        .Int32(9);
    stream.Library(11, "Inline.Library")
        .ClassHead(RecordType::ClassWithMembersAndTypes, 12, "Client.LevelSaves", {"level"})
        .Type(BinaryType::Primitive)
        .Primitive(PrimitiveType::Int32)
        .Int32(11)
        .Int32(26);
    stream.ClassHead(RecordType::ClassWithMembersAndTypes, 13, "Client.MoneyService", {"isDirty", "_amount"})
        .Type(BinaryType::Primitive)
        .Type(BinaryType::Primitive)
        .Primitive(PrimitiveType::Boolean)
        .Primitive(PrimitiveType::Int32)
        .Int32(9)
        .Byte(0)
        .Int32(111);
    stream.Reference(40).Null().Reference(41).Reference(42);
    stream.Record(RecordType::ClassWithId).Int32(40).Int32(13).Byte(1).Int32(-5);
    stream
        .ClassHead(RecordType::ClassWithMembers, 41, "Client.UpgradeSaves",
                   {"damageLevel", "hpLevel", "unitsLevel"})
        .Int32(9);
    for (std::int32_t value : {3, 2, 1})
        stream.Record(RecordType::MemberPrimitiveTyped).Primitive(PrimitiveType::Int32).Int32(value);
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
    stream.End().Byte(0xFF).Byte(0x00);

    Client::SaveService state;
    std::string error;
    ASSERT_TRUE(SaveFormatter::Deserialize(stream.Bytes(), state, error)) << error;
    EXPECT_EQ(state.levelSaves->level, 26);
    EXPECT_EQ(state.moneyService->Amount(), -5);
    EXPECT_TRUE(state.moneyService->isDirty);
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
    Client::SaveService state;
    std::string error;
    ASSERT_TRUE(SaveFormatter::Deserialize(stream.Bytes(), state, error)) << error;
    EXPECT_EQ(state.moneyService, nullptr);
    EXPECT_EQ(state.playerSaves->experience, 30);
    EXPECT_EQ(state.playerSaves->openUnitsCount, 0);
}

TEST(NrbfReaderTest, EveryTruncationOfAValidFileIsAReadFailure) {
    std::vector<std::uint8_t> bytes = SaveFormatter::Serialize(AssortedState());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Client::SaveService state;
        std::string error;
        EXPECT_FALSE(SaveFormatter::Deserialize(std::span(bytes).first(length), state, error)) << length;
        EXPECT_FALSE(error.empty());
    }
}

/// A stream holding one `Client.SaveService` whose members are written by `members`.
std::vector<std::uint8_t> RootWith(std::initializer_list<std::string_view> names,
                                   const std::function<void(NrbfStreamBuilder&)>& values) {
    NrbfStreamBuilder stream;
    stream.Header(1)
        .Library(2, "L")
        .ClassHead(RecordType::ClassWithMembers, 1, "Client.SaveService", names)
        .Int32(2);
    values(stream);
    return stream.End().Bytes();
}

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

struct BrokenStream {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
};

std::vector<BrokenStream> BrokenStreams() {
    auto header = [] { return NrbfStreamBuilder().Header(1).Library(2, "L"); };
    std::vector<BrokenStream> cases;
    cases.push_back({"empty", {}, "needs 1 bytes"});
    cases.push_back({"no header", NrbfStreamBuilder().Library(2, "L").End().Bytes(), "serialization header"});
    cases.push_back({"version 2.0",
                     NrbfStreamBuilder()
                         .Record(RecordType::SerializedStreamHeader)
                         .Int32(1)
                         .Int32(-1)
                         .Int32(2)
                         .Int32(0)
                         .End()
                         .Bytes(),
                     "version 2.0"});
    cases.push_back({"huge member count",
                     header()
                         .Record(RecordType::ClassWithMembers)
                         .Int32(1)
                         .String("Client.SaveService")
                         .Int32(0x7FFFFFFF)
                         .Bytes(),
                     "member count needs 2147483647 bytes"});
    cases.push_back({"negative member count",
                     header().Record(RecordType::ClassWithMembers).Int32(1).String("X").Int32(-3).Bytes(),
                     "member count is negative"});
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
                     "a string needs"});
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
                     "31 bits"});
    cases.push_back({"unknown record", header().Byte(0x30).End().Bytes(), "unexpected record type 48"});
    cases.push_back(
        {"array", header().Record(RecordType::ArraySinglePrimitive).Int32(1).Int32(0).Byte(8).End().Bytes(),
         "unexpected record type 15"});
    cases.push_back({"no message end", RootWith({"moneyService"}, [](auto& s) { s.Null(); }), ""});
    cases.back().bytes.pop_back();
    cases.back().error = "needs 1 bytes";
    cases.push_back(
        {"root missing", NrbfStreamBuilder().Header(5).Library(2, "L").End().Bytes(), "root object 5"});
    cases.push_back({"dangling reference", RootWith({"moneyService"}, [](auto& s) { s.Reference(9); }),
                     "reference to object 9"});
    cases.push_back({"duplicate identifier",
                     RootWith({"moneyService"}, [](auto& s) { Money(s, 1, PrimitiveType::Int32).Int32(0); }),
                     "identifier 1 is used twice"});
    cases.push_back({"library before declaration",
                     NrbfStreamBuilder()
                         .Header(1)
                         .ClassHead(RecordType::ClassWithMembers, 1, "Client.SaveService", {})
                         .Int32(2)
                         .End()
                         .Bytes(),
                     "library 2 is used before"});
    cases.push_back({"metadata of nothing",
                     header().Record(RecordType::ClassWithId).Int32(1).Int32(8).End().Bytes(),
                     "metadata of 8"});
    cases.push_back({"boolean 2",
                     RootWith({"moneyService"},
                              [](auto& s) { s.Record(RecordType::MemberPrimitiveTyped).Byte(1).Byte(2); }),
                     "boolean value 2"});
    cases.push_back(
        {"duplicate member", RootWith({"a", "a"}, [](auto& s) { s.Null().Null(); }), "appears twice"});
    cases.push_back({"wrong root class",
                     NrbfStreamBuilder()
                         .Header(1)
                         .Library(2, "L")
                         .ClassHead(RecordType::ClassWithMembers, 1, "Client.Other", {})
                         .Int32(2)
                         .End()
                         .Bytes(),
                     "root object is a Client.Other, not a Client.SaveService"});
    cases.push_back(
        {"amount of another type",
         RootWith({"moneyService"}, [](auto& s) { Money(s, 3, PrimitiveType::Int64).Int32(0).Int32(0); }),
         "member _amount of Client.MoneyService is not a 32-bit integer"});
    cases.push_back(
        {"part of another class",
         RootWith(
             {"moneyService"},
             [](auto& s) { s.ClassHead(RecordType::ClassWithMembers, 3, "Client.LevelSaves", {}).Int32(2); }),
         "member moneyService of Client.SaveService is a Client.LevelSaves"});
    cases.push_back({"part that is a number",
                     RootWith({"moneyService"},
                              [](auto& s) { s.Record(RecordType::MemberPrimitiveTyped).Byte(8).Int32(4); }),
                     "is not an object"});
    NrbfStreamBuilder deep;
    deep.Header(1).Library(2, "L");
    for (int id = 1; id <= 100; ++id)
        deep.ClassHead(RecordType::ClassWithMembers, id, "Nested", {"inner"}).Int32(2);
    cases.push_back({"nested too deeply", deep.Bytes(), "nested too deeply"});
    return cases;
}

TEST(NrbfReaderTest, MalformedStreamsFailWithTheCause) {
    for (const BrokenStream& broken : BrokenStreams()) {
        Client::SaveService state;
        std::string error;
        EXPECT_FALSE(SaveFormatter::Deserialize(broken.bytes, state, error)) << broken.what;
        EXPECT_THAT(error, testing::HasSubstr(broken.error)) << broken.what;
    }
}

} // namespace
} // namespace Tavrine
