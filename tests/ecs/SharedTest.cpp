#include "ecs/Shared.h"

#include <gtest/gtest.h>
#include <stdexcept>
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
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("SharedTests::Saves"), std::string::npos) << error.what();
    }
}
