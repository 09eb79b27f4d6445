/*
 * Exercises a per-type registry that hands out one instance, builds it on request and lets callers
 * replace or remove it. The registration outlives a single call and would outlive the test, so
 * each test ends by setting null.
 */
#include "game/core/Service.h"

#include <gtest/gtest.h>

namespace Tavrine {
namespace {

// The constructor is private and the service a friend, so creation must happen inside Service
// itself and not in a helper it calls.
class Hidden {
    friend class Service<Hidden>;
    Hidden() = default;

public:
    int value = 4;
};

struct Registered {
    int value = 0;
};

TEST(ServiceTest, GetCreatesOnlyWhenAskedAndSetReplacesOrUnregisters) {
    EXPECT_EQ(Service<Hidden>::Get(false), nullptr);
    EXPECT_FALSE(Service<Hidden>::IsRegistered());
    Hidden* created = Service<Hidden>::Get(true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->value, 4);
    EXPECT_EQ(Service<Hidden>::Get(true), created);
    Service<Hidden>::Set(nullptr);
    EXPECT_FALSE(Service<Hidden>::IsRegistered());

    // These live on the stack, while the third registration passes ownership through a unique_ptr;
    // Set takes both forms.
    Registered a{1}, b{2};
    Service<Registered>::Set(&a);
    Service<Registered>::Set(&b);
    EXPECT_EQ(Service<Registered>::Get(false)->value, 2);
    Service<Registered>::Set(std::make_unique<Registered>(Registered{3}));
    EXPECT_EQ(Service<Registered>::Get(false)->value, 3);
    Service<Registered>::Set(nullptr);
}

struct NeedsScenes {
    explicit NeedsScenes(int scenes) : scenes(scenes) {}
    int scenes;
};

TEST(ServiceDeathTest, CreatingATypeWithoutAParameterlessConstructorIsABrokenInvariant) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In builds with NDEBUG the macro just runs the statement and expects no death.
    EXPECT_DEBUG_DEATH(Service<NeedsScenes>::Get(true),
                       "Service.Get: this type has no parameterless constructor");
    NeedsScenes registered(2);
    Service<NeedsScenes>::Set(&registered);
    EXPECT_EQ(Service<NeedsScenes>::Get(true), &registered);
    // The registered object is a local, so leaving it set would keep a dangling pointer.
    Service<NeedsScenes>::Set(nullptr);
}

} // namespace
} // namespace Tavrine
