/*
 * Exercises the balance at its edges: spending exactly what is there, asking for one more, and
 * changes that would pass either end of the 32-bit range. Cases start from a balance whose dirty
 * flag was cleared, so a flag found set afterwards comes from the call under test.
 */
#include "game/core/save/MoneyService.h"

#include <gtest/gtest.h>
#include <limits>

namespace Client {
namespace {

constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minInt = std::numeric_limits<std::int32_t>::min();

MoneyService WithBalance(std::int32_t amount) {
    MoneyService money;
    money.SetAmount(amount);
    money.isDirty = false;
    return money;
}

TEST(MoneyServiceTest, TakeIfIsSuficesAtTheBoundary) {
    MoneyService exact = WithBalance(40);
    EXPECT_TRUE(exact.TakeIfIsSufices(40));
    EXPECT_EQ(exact.Amount(), 0);
    EXPECT_TRUE(exact.IsZero());
    EXPECT_TRUE(exact.isDirty);

    // A refused take must change nothing, so the flag is checked along with the amount.
    MoneyService short1 = WithBalance(40);
    EXPECT_FALSE(short1.TakeIfIsSufices(41));
    EXPECT_EQ(short1.Amount(), 40);
    EXPECT_FALSE(short1.isDirty);
}

TEST(MoneyServiceTest, ChangesMarkTheBalanceDirtyAndSaturate) {
    struct Case {
        std::int32_t start;
        void (MoneyService::*change)(std::int32_t);
        std::int32_t amount;
        std::int32_t expected;
    };
    // Taking the minimum from -1 gives -1 + 2147483648 = 2147483647, which just fits, although the
    // minimum cannot itself be negated in 32 bits. Computing `Take` as adding the negated amount
    // would break this case.
    for (const Case& c :
         {Case{5, &MoneyService::Add, 7, 12}, Case{5, &MoneyService::Take, 7, -2},
          Case{maxInt, &MoneyService::Add, 1, maxInt}, Case{minInt, &MoneyService::Take, 1, minInt},
          Case{-1, &MoneyService::Take, minInt, maxInt}, Case{0, &MoneyService::Add, minInt, minInt}}) {
        MoneyService money = WithBalance(c.start);
        (money.*c.change)(c.amount);
        EXPECT_EQ(money.Amount(), c.expected) << c.start << " " << c.amount;
        EXPECT_TRUE(money.isDirty);
    }
}

TEST(MoneyServiceTest, IsSufices) {
    MoneyService money = WithBalance(-3);
    EXPECT_TRUE(money.IsSufices(-3));
    EXPECT_FALSE(money.IsSufices(-2));
    EXPECT_FALSE(money.IsZero());
}

} // namespace
} // namespace Client
