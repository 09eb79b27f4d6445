/*
 * Checks a set that holds at most one object per type and can be stacked on another set, as a
 * scene's is on the run's. Lookups go from the upper set to the lower one, while additions and
 * removals touch only the set they are called on. Objects that note their own destruction in a
 * shared list show when owned ones are freed and in which order.
 */
#include "engine/core/SharedObjects.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::SharedObjects;

/// Writes its name to `freed` when it goes, and whether `Probe` was still in its set then.
struct Tracked {
    Tracked(std::string name, std::vector<std::string>& freed, const SharedObjects* set = nullptr)
        : name(std::move(name)), freed(freed), set(set) {}
    // Virtual because a derived object adopted as Tracked is deleted through a Tracked pointer.
    virtual ~Tracked() {
        freed.push_back(name);
        // Only finding this very object counts; a replacement already in the set would be fine.
        if (set && set->Find<Tracked>() == this)
            freed.push_back("still found");
    }
    std::string name;
    // A reference, so the list must outlive the set; the tests declare it first for that reason.
    std::vector<std::string>& freed;
    const SharedObjects* set;
};
// A type of its own, so that it can sit in the same set beside a Tracked.
struct Other : Tracked {
    using Tracked::Tracked;
};
struct Third : Tracked {
    using Tracked::Tracked;
};
struct Clock {
    double time = 0;
};

TEST(SharedObjectsTest, FindLooksHereThenInTheSetsBelow) {
    SharedObjects run;
    // The scene's set keeps a pointer to the run's, so the run is declared first and destroyed
    // last.
    SharedObjects scene(&run);
    Clock runClock{1};
    Clock sceneClock{2};
    run.Provide(runClock);
    EXPECT_EQ(scene.Find<Clock>(), &runClock);
    EXPECT_EQ(&scene.Get<Clock>(), &runClock);
    scene.Provide(sceneClock);
    EXPECT_EQ(scene.Find<Clock>(), &sceneClock) << "a scene's own object hides the run's";
    EXPECT_EQ(run.Find<Clock>(), &runClock) << "the run never sees a scene's objects";
    EXPECT_EQ(scene.Find<int>(), nullptr);
    // Removing the scene's clock only uncovers the run's clock again.
    scene.Remove<Clock>();
    EXPECT_EQ(scene.Find<Clock>(), &runClock);
    scene.Remove<Clock>(); // none held here: nothing happens, the run's stays
    EXPECT_EQ(scene.Find<Clock>(), &runClock);
}

TEST(SharedObjectsTest, OwnedObjectsGoInTheReverseOrderOfTheirAdditionAndProvidedOnesStay) {
    std::vector<std::string> freed;
    Clock clock;
    {
        SharedObjects set;
        set.Add<Tracked>("first", freed);
        set.Provide(clock);
        set.Add<Other>("second", freed);
        set.Add<Third>("third", freed);
        set.Remove<Other>();
        // Removal frees at once, so "second" comes first; the end of the block then frees "third"
        // and "first", newest before oldest.
        EXPECT_EQ(freed, std::vector<std::string>{"second"});
        EXPECT_EQ(set.Find<Other>(), nullptr);
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"second", "third", "first"}));
    clock.time = 3; // still alive: a provided object is never freed by the set
}

TEST(SharedObjectsTest, AnObjectAddedAgainReplacesTheOldOneWhichLeavesTheSetBeforeItGoes) {
    std::vector<std::string> freed;
    SharedObjects set;
    set.Add<Tracked>("old", freed, &set);
    // If the old object were still in the set during its destructor, the list would read "old",
    // "still found".
    Tracked& replacement = set.Add<Tracked>("new", freed, &set);
    EXPECT_EQ(freed, std::vector<std::string>{"old"}) << "the old one must not be found while it goes";
    EXPECT_EQ(set.Find<Tracked>(), &replacement);
}

TEST(SharedObjectsTest, AnAdoptedObjectIsFoundAsTheTypeItWasAdoptedAs) {
    std::vector<std::string> freed;
    {
        SharedObjects set;
        // The template argument is the key, not the object's real type, so looking for Other finds
        // nothing.
        Tracked& adopted = set.Adopt<Tracked>(std::make_unique<Other>("derived", freed));
        EXPECT_EQ(set.Find<Tracked>(), &adopted);
        EXPECT_EQ(set.Find<Other>(), nullptr);
    }
    EXPECT_EQ(freed, std::vector<std::string>{"derived"}) << "freed through its own destructor";
}

TEST(SharedObjectsTest, FindOrAddUsesTheOneBelowAndAddsHereOnlyWhenThereIsNone) {
    SharedObjects run;
    SharedObjects scene(&run);
    Clock& runClock = run.Add<Clock>(Clock{5});
    EXPECT_EQ(&scene.FindOrAdd<Clock>(), &runClock);
    int& added = scene.FindOrAdd<int>(7);
    EXPECT_EQ(added, 7);
    // The 9 is ignored because an int is already held; the same object comes back, still 7.
    EXPECT_EQ(&scene.FindOrAdd<int>(9), &added);
    EXPECT_EQ(run.Find<int>(), nullptr);
}

// Release builds stop too: going on would dereference a null pointer.
TEST(SharedObjectsDeathTest, GettingAnObjectNoSetHoldsStopsTheProgramNamingTheTypeAndTheCaller) {
    // This style runs the test binary again for the child process instead of only forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedObjects run;
    SharedObjects scene(&run);
    int held = 0;
    // With an int held, the sets are not empty, so the lookup has to miss by type.
    run.Provide(held);
    EXPECT_DEATH(scene.Get<Clock>(),
                 "Missing shared object at .*SharedObjectsTest.cpp:[0-9]+ in .*: expected a "
                 "\\(anonymous namespace\\)::Clock held by the set or the sets below \\(found none\\)");
}

} // namespace
