/*
 * Checks the written save from two sides. The first test reads the bytes with `NrbfReader` and
 * inspects the raw objects, their order and identifiers, which a round trip would not reveal. The
 * second writes a state and reads it back through `SaveFormatter` with extreme and ordinary
 * values.
 */
#include "game/core/save/SaveFormatter.h"

#include "engine/json/ContentFaults.h"
#include "game/core/save/NrbfGraph.h"
#include "game/core/save/NrbfReader.h"
#include "game/core/save/SaveService.h"

#include <gtest/gtest.h>

namespace Tavrine {
namespace {

TEST(SaveFormatterTest, WritesTheRootThenEachPresentPartFromObjectThree) {
    Client::SaveService state;
    state.CreateMissingParts();
    // One part is removed to show that an absent part is written as null and uses up no
    // identifier.
    state.levelSaves.reset();
    std::vector<std::uint8_t> bytes = SaveFormatter::Serialize(state);

    Engine::Result<NrbfGraph> read = NrbfReader::Read(bytes);
    ASSERT_TRUE(Engine::Testing::Loaded(read));
    const NrbfGraph& graph = *read;
    // The root and the four remaining parts.
    ASSERT_EQ(graph.objects.size(), 5u);
    EXPECT_EQ(graph.rootId, 1);
    const NrbfObject& root = graph.objects[0];
    EXPECT_EQ(root.className, "Client.SaveService");
    const char* names[] = {"moneyService", "upgradeSaves", "levelSaves", "playerSaves", "netServiceSaves"};
    ASSERT_EQ(root.members.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(root.members[i].name, names[i]);
    EXPECT_EQ(root.members[0].value, NrbfValue(NrbfReference{3}));
    EXPECT_EQ(root.members[2].value, NrbfValue(NrbfNull{}));
    // The present parts are numbered in member order: money 3, upgrades 4, player 5 and net 6. Had
    // the missing level part kept a number, this would be 7.
    EXPECT_EQ(root.members[4].value, NrbfValue(NrbfReference{6}));
    EXPECT_EQ(root.members[4].typeName, "Client.NetServiceSaves");
    EXPECT_EQ(graph.objects[4].className, "Client.NetServiceSaves");
    EXPECT_EQ(bytes.back(), 11); // message end
}

TEST(SaveFormatterTest, ReadsBackWhatItWrites) {
    struct Case {
        std::int32_t amount;
        bool isDirty;
        std::int32_t level;
        std::int32_t experience;
        bool consent;
    };
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    for (const Case& c : {Case{0, false, 0, 0, false}, Case{-2147483647 - 1, true, 2147483647, -1, true},
                          Case{250, true, 4, 99, false}}) {
        Client::SaveService state;
        state.CreateMissingParts();
        state.moneyService->SetAmount(c.amount);
        // Set after the amount, so that the flag written is the case's own, whatever `SetAmount`
        // does to it.
        state.moneyService->isDirty = c.isDirty;
        state.levelSaves->level = c.level;
        state.playerSaves->experience = c.experience;
        state.netServiceSaves->isGdrpFirstShow = c.consent;
        state.upgradeSaves->hpLevel = c.level / 2;

        Engine::Result<Client::SaveService> deserialized =
            SaveFormatter::Deserialize(SaveFormatter::Serialize(state));
        ASSERT_TRUE(Engine::Testing::Loaded(deserialized));
        const Client::SaveService& read = *deserialized;
        EXPECT_EQ(read.moneyService->Amount(), c.amount);
        EXPECT_EQ(read.moneyService->isDirty, c.isDirty);
        EXPECT_EQ(read.levelSaves->level, c.level);
        EXPECT_EQ(read.playerSaves->experience, c.experience);
        // No case sets this count, so it shows that the 2 of a fresh part survives the trip.
        EXPECT_EQ(read.playerSaves->openUnitsCount, 2);
        EXPECT_EQ(read.netServiceSaves->isGdrpFirstShow, c.consent);
        EXPECT_EQ(read.upgradeSaves->hpLevel, c.level / 2);
    }
}

} // namespace
} // namespace Tavrine
