/*
 * Checks that Shared hands out injected objects by type, and how Find and Get differ when there is
 * none: a null pointer against an exception.
 */
#include "ecs/Shared.h"

#include <gtest/gtest.h>
#include <string>

namespace SharedTests {
struct Config {
    int value = 0;
};
struct Saves {};
} // namespace SharedTests

using namespace SharedTests;

TEST(Shared, HandsOutObjectsByTypeAndALaterObjectReplacesTheEarlier) {
    Ecs::Shared shared;
    Config first{1};
    Config second{2};
    Saves saves;
    EXPECT_EQ(shared.Find<Config>(), nullptr);

    shared.Set(first);
    shared.Set(saves);
    // The same address: Shared refers to the caller's object, which must outlive its use.
    EXPECT_EQ(&shared.Get<Config>(), &first);
    EXPECT_EQ(shared.Find<Saves>(), &saves);
    shared.Set(second);
    EXPECT_EQ(shared.Get<Config>().value, 2);
}

TEST(Shared, MissingTypeIsAnErrorNamingIt) {
    Ecs::Shared shared;
    try {
        shared.Get<Saves>();
        FAIL() << "Get of a missing type must throw";
    } catch (const Ecs::MissingShared& error) {
        EXPECT_EQ(error.TypeName(), "SharedTests::Saves");
        EXPECT_STREQ(error.what(), "no shared object of type SharedTests::Saves was injected");
    }
}
