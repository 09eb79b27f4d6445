/*
 * Checks the order in which a scene runs its behaviours and which objects a frame visits. Small
 * behaviours append their steps to one shared journal; OneFrame empties it, steps the runtime once
 * and returns what was written, so each expected list is the full record of a single frame. The
 * tests change the scene between frames, by adding behaviours or by destroying, moving or
 * deactivating objects, and compare the lists that follow.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

/// Writes "name:Update" and "name:LateUpdate" into the journal, nothing else.
class Ticks : public Behaviour {
public:
    Ticks(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Update() override { _journal.push_back(_name + ":Update"); }
    void LateUpdate() override { _journal.push_back(_name + ":LateUpdate"); }

private:
    // Refers to the fixture's journal rather than a copy, so entries land in the vector that
    // OneFrame clears and returns.
    std::vector<std::string>& _journal;
    std::string _name;
};

/// Writes "name:Start" and nothing else: it neither updates nor late-updates.
class StartsOnly : public Behaviour {
public:
    StartsOnly(std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}
    void Start() override { _journal.push_back(_name + ":Start"); }

private:
    std::vector<std::string>& _journal;
    std::string _name;
};

/// Writes "name:routine" after each of the next `frames` frames' worth of game time (1/60 s).
Routine NoteFrames(std::vector<std::string>& journal, std::string name, int frames) {
    // The name is taken by value because the coroutine outlives the call that starts it; a
    // reference to a temporary string would dangle at the first suspension. The journal is a
    // reference, so it has to outlive the routine.
    for (int i = 0; i < frames; ++i) {
        // The wait is as long as one fixture frame, so a count of 2 writes one entry in each of
        // the next two frames and then ends.
        co_await WaitForSeconds(1.f / 60.f);
        journal.push_back(name + ":routine");
    }
}

class SceneTest : public ::testing::Test, public Testing::RuntimeFixture {
protected:
    std::vector<std::string> OneFrame() {
        // Drops whatever was written before this frame, including steps caused by the test's own
        // calls between frames.
        journal.clear();
        Frames(1);
        return journal;
    }
};

using Steps = std::vector<std::string>;

TEST_F(SceneTest, BehavioursUpdateInTheOrderTheirObjectsWereMadeWhenTheyArriveLater) {
    SceneObject& first = Scenes().CreateObject("first");
    SceneObject& bare = Scenes().CreateObject("bare");
    SceneObject& last = Scenes().CreateObject("last");
    // Gives the object without behaviours a child, so the order is also checked with a small
    // hierarchy in between.
    Scenes().CreateObject("child", &bare);
    // The behaviours are added in the reverse of the order the objects were made, so a pass that
    // followed the order of adding would list "last" first.
    last.AddBehaviour<Ticks>(journal, "last");
    first.AddBehaviour<Ticks>(journal, "first");
    EXPECT_EQ(OneFrame(), (Steps{"first:Update", "last:Update", "first:LateUpdate", "last:LateUpdate"}));

    // Added after both others, yet expected between them, because its object was made second.
    bare.AddBehaviour<Ticks>(journal, "bare");
    EXPECT_EQ(OneFrame(), (Steps{"first:Update", "bare:Update", "last:Update", "first:LateUpdate",
                                 "bare:LateUpdate", "last:LateUpdate"}));
}

TEST_F(SceneTest, ObjectsLeftAfterDestroyedOnesKeepTheirBehavioursAndGainNewOnes) {
    // Destroyed objects between and in front of the others close up at the end of the frame; the
    // objects behind them move down, with or without behaviours.
    SceneObject& gone = Scenes().CreateObject("gone");
    gone.AddBehaviour<Ticks>(journal, "gone");
    SceneObject& bare = Scenes().CreateObject("bare");
    SceneObject& goneToo = Scenes().CreateObject("goneToo");
    goneToo.AddBehaviour<Ticks>(journal, "goneToo");
    SceneObject& kept = Scenes().CreateObject("kept");
    kept.AddBehaviour<Ticks>(journal, "kept");
    SceneObject& bareToo = Scenes().CreateObject("bareToo");
    // Destroyed before the first frame runs, so neither object may write even one entry.
    Scenes().Destroy(gone);
    Scenes().Destroy(goneToo);
    EXPECT_EQ(OneFrame(), (Steps{"kept:Update", "kept:LateUpdate"}));
    // Five objects were made and two destroyed, which leaves bare, kept and bareToo.
    EXPECT_EQ(Scenes().Active().ObjectCount(), 3u);

    // A second frame runs after the gaps have closed, to show that the moved object is still found
    // and is visited once.
    EXPECT_EQ(OneFrame(), (Steps{"kept:Update", "kept:LateUpdate"}));
    // The references taken before the destruction are used again, so an object's address must hold
    // while its place in the order changes. Adding to bareToo first again separates the order of
    // adding from the order of making.
    bareToo.AddBehaviour<Ticks>(journal, "bareToo");
    bare.AddBehaviour<Ticks>(journal, "bare");
    EXPECT_EQ(OneFrame(), (Steps{"bare:Update", "kept:Update", "bareToo:Update", "bare:LateUpdate",
                                 "kept:LateUpdate", "bareToo:LateUpdate"}));
}

TEST_F(SceneTest, AnObjectMovedToThePersistentSceneTakesItsBehavioursAlong) {
    SceneObject& stays = Scenes().CreateObject("stays");
    stays.AddBehaviour<Ticks>(journal, "stays");
    SceneObject& moves = Scenes().CreateObject("moves");
    moves.AddBehaviour<Ticks>(journal, "moves");
    SceneObject& bareMoves = Scenes().CreateObject("bareMoves");
    Scenes().DontDestroyOnLoad(moves);
    Scenes().DontDestroyOnLoad(bareMoves);
    // The persistent scene updates before the active one.
    EXPECT_EQ(OneFrame(), (Steps{"moves:Update", "stays:Update", "moves:LateUpdate", "stays:LateUpdate"}));

    // This object was moved while it had no behaviour, so the new one must join the pass of the
    // scene the object is in now: after "moves" and ahead of "stays".
    bareMoves.AddBehaviour<Ticks>(journal, "bareMoves");
    EXPECT_EQ(OneFrame(), (Steps{"moves:Update", "bareMoves:Update", "stays:Update", "moves:LateUpdate",
                                 "bareMoves:LateUpdate", "stays:LateUpdate"}));
}

TEST_F(SceneTest, ObjectsLeftOutOfAPassAreVisitedAgainOnceTheyNeedIt) {
    // An object whose behaviours neither update nor run routines drops out of the passes after its
    // first frame; a behaviour that updates, or a routine, brings it back, in its place before others.
    SceneObject& quiet = Scenes().CreateObject("quiet");
    StartsOnly& starts = quiet.AddBehaviour<StartsOnly>(journal, "quiet");
    Scenes().CreateObject("loud").AddBehaviour<Ticks>(journal, "loud");
    EXPECT_EQ(OneFrame(), (Steps{"quiet:Start", "loud:Update", "loud:LateUpdate"}));
    // Start runs once, so the quiet object has nothing left to write in the second frame.
    EXPECT_EQ(OneFrame(), (Steps{"loud:Update", "loud:LateUpdate"}));

    quiet.AddBehaviour<Ticks>(journal, "quietToo");
    EXPECT_EQ(OneFrame(),
              (Steps{"quietToo:Update", "loud:Update", "quietToo:LateUpdate", "loud:LateUpdate"}));

    // Routines tick on a disabled behaviour too, after every update of the frame.
    starts.SetEnabled(false);
    // Two frames' worth of notes: the next two lists contain the routine's entry, between the
    // updates and the late updates, and the third does not.
    starts.StartRoutine(NoteFrames(journal, "quiet", 2));
    const Steps withRoutine{"quietToo:Update", "loud:Update", "quiet:routine", "quietToo:LateUpdate",
                            "loud:LateUpdate"};
    EXPECT_EQ(OneFrame(), withRoutine);
    EXPECT_EQ(OneFrame(), withRoutine);
    EXPECT_EQ(OneFrame(),
              (Steps{"quietToo:Update", "loud:Update", "quietToo:LateUpdate", "loud:LateUpdate"}));
    // Starts another routine after the first has ended, to show that the object is picked up again
    // for it.
    starts.StartRoutine(NoteFrames(journal, "quiet", 1));
    EXPECT_EQ(OneFrame(), withRoutine);
}

TEST_F(SceneTest, AnObjectUpdatesAgainOnceItOrAParentIsActivatedAgain) {
    SceneObject& hidden = Scenes().CreateObject("hidden");
    hidden.AddBehaviour<Ticks>(journal, "hidden");
    // Deactivated before its first frame, so it has never updated when it is activated further
    // down.
    hidden.SetActive(false);
    SceneObject& parent = Scenes().CreateObject("parent");
    Scenes().CreateObject("child", &parent).AddBehaviour<Ticks>(journal, "child");
    EXPECT_EQ(OneFrame(), (Steps{"child:Update", "child:LateUpdate"}));
    // The child's own flag is untouched; it stops because its parent is inactive.
    parent.SetActive(false);
    EXPECT_EQ(OneFrame(), Steps{});
    EXPECT_EQ(OneFrame(), Steps{});

    hidden.SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(OneFrame(), (Steps{"hidden:Update", "child:Update", "hidden:LateUpdate", "child:LateUpdate"}));
}

TEST_F(SceneTest, AnObjectMadeDuringUpdateWaitsForTheNextFrame) {
    class Spawner : public Behaviour {
    public:
        explicit Spawner(std::vector<std::string>& journal) : _journal(journal) {}
        void Update() override {
            // The flag limits the spawning to one object, so the second frame's list shows a
            // single "spawned".
            if (!_spawned)
                Object().GetScene().CreateObject("spawned").AddBehaviour<Ticks>(_journal, "spawned");
            _spawned = true;
        }

    private:
        std::vector<std::string>& _journal;
        bool _spawned = false;
    };
    Scenes().CreateObject("spawner").AddBehaviour<Spawner>(journal);
    EXPECT_EQ(OneFrame(), Steps{}) << "it starts before its first update, and only started ones late-update";
    EXPECT_EQ(OneFrame(), (Steps{"spawned:Update", "spawned:LateUpdate"}));
}

} // namespace
} // namespace Engine
