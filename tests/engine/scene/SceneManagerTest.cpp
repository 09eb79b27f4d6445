/*
 * Follows objects, scenes and shared features through their lives: creation, deferred destruction,
 * scene loads, errors in callbacks and shutdown. Behaviours write each callback into a journal,
 * and comparing the whole journal checks the order as well as the calls. Destroy and LoadScene
 * only mark work that is carried out at the end of the frame, so tests look both before and after
 * that point.
 */
#include "engine/scene/SceneManager.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::Journal;

class SceneManagerTest : public ::testing::Test, public Testing::RuntimeFixture {};

// Counts the call before throwing, so the counter shows whether the behaviour is still called
// after it has failed.
class Throws : public Behaviour {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("broken update");
    }
};

TEST_F(SceneManagerTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesAnswerGone) {
    SceneObject& parent = Scenes().CreateObject("parent");
    SceneObject& child = Scenes().CreateObject("child", &parent);
    Journal& j = child.AddBehaviour<Journal>(journal, "child");
    Ref<Journal> behaviourRef = &j;
    ObjectRef parentRef = &parent;
    ObjectRef childRef = &child;

    // Only the parent is named, but the child is marked with it and goes at the same time.
    Scenes().Destroy(parent);
    EXPECT_TRUE(childRef.Alive()); // still usable until the frame ends
    EXPECT_TRUE(child.IsDestroying());
    // Ends the frame without running one, which is why the journal below has no Start or Update.
    Scenes().EndOfFrame();

    EXPECT_FALSE(parentRef.Alive());
    EXPECT_FALSE(childRef.Alive());
    EXPECT_EQ(behaviourRef.Get(), nullptr);
    // In a debug build the access must end the process with this message. In a release build the
    // statement simply runs in place, so the exception it may throw is caught there.
    EXPECT_DEBUG_DEATH(
        {
            try {
                (void)behaviourRef->Enabled();
            } catch (const GoneError&) {
            }
        },
        "Broken invariant.*the object behind this handle is gone");
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Awake", "child:OnEnable", "child:OnDisable",
                                                 "child:OnDestroy"}));
    EXPECT_EQ(Scenes().Active().ObjectCount(), 0u);
}

TEST_F(SceneManagerTest, AFreedSlotReusedByANewObjectDoesNotReviveOldHandles) {
    SceneObject& first = Scenes().CreateObject("first");
    ObjectRef old = &first;
    Scenes().Destroy(first);
    Scenes().EndOfFrame();
    // The new object may take the place of the freed one, so a handle must tell them apart by more
    // than position.
    SceneObject& second = Scenes().CreateObject("second");
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(ObjectRef(&second).Get(), &second);
}

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    int builds = 0;
    Scenes().Register("Level", [&](Scene& scene) {
        ++builds;
        scene.CreateObject("ground").AddBehaviour<Journal>(journal, "ground");
    });
    SceneObject& keeper = Scenes().CreateObject("keeper");
    SceneObject& keeperChild = Scenes().CreateObject("keeperChild", &keeper);
    // Moves the whole tree into the persistent scene, so the child survives as well without being
    // named.
    Scenes().DontDestroyOnLoad(keeper);
    SceneObject& doomed = Scenes().CreateObject("doomed");
    doomed.AddBehaviour<Journal>(journal, "doomed");
    ObjectRef keeperRef = &keeper, childRef = &keeperChild, doomedRef = &doomed;

    ASSERT_TRUE(Scenes().LoadScene("Level"));
    // The builder has not run yet: the request waits for the end of the frame, and until then the
    // old objects stay alive.
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(doomedRef.Alive());
    Frames(1);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Scenes().Active().Name(), "Level");
    EXPECT_FALSE(doomedRef.Alive());
    EXPECT_TRUE(keeperRef.Alive());
    EXPECT_TRUE(childRef.Alive());
    EXPECT_EQ(&keeperChild.GetScene(), &Scenes().Persistent());
    EXPECT_NE(Scenes().Active().FindRoot("ground"), nullptr);

    // The new scene was built as the previous frame ended, so its behaviours get their first
    // Update only now.
    Frames(1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "ground:Update"), journal.end());
}

/// A shared object that notes when it goes.
struct Feature {
    // In the initialisers the inner names are the parameters, which hide the members. The journal
    // is held by reference and must outlive the feature, whose destructor still writes to it.
    Feature(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    ~Feature() { journal.push_back(name + ":freed"); }
    std::string name;
    std::vector<std::string>& journal;
};

/// Notes which feature its object's scene shows it, now and while it is destroyed.
class FeatureReader : public Behaviour {
public:
    explicit FeatureReader(std::vector<std::string>& journal) : _journal(journal) {}
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) {
        // Looked up anew at each step, so the note shows what is reachable at that moment, even
        // during destruction.
        const Feature* feature = Shared().Find<Feature>();
        _journal.push_back(Object().Name() + ":" + step + ":" + (feature ? feature->name : "none"));
    }
    std::vector<std::string>& _journal;
};

TEST_F(SceneManagerTest, ABehaviourSeesItsScenesFeaturesOverTheRunsAndTheRunsOutliveEveryScene) {
    runtime.Shared().Add<Feature>("run", journal);
    EXPECT_EQ(&Scenes().Active().Shared().Get<Time>(), &runtime.GetTime());
    EXPECT_EQ(&Scenes().Persistent().Shared().Get<SceneManager>(), &Scenes());
    Scenes().Register("Level", [&](Scene& scene) {
        scene.Shared().Add<Feature>("level", journal);
        scene.CreateObject("inLevel").AddBehaviour<FeatureReader>(journal);
    });
    SceneObject& keeper = Scenes().CreateObject("keeper");
    keeper.AddBehaviour<FeatureReader>(journal);
    Scenes().DontDestroyOnLoad(keeper);
    Scenes().LoadScene("Level");
    // The first frame ends with the load; the second is the one in which the new level's reader
    // starts.
    Frames(2);
    Scenes().LoadScene("Level");
    Frames(2);
    // The level's feature hides the run's for objects in the level, while the keeper sees the
    // run's. On reload the old reader is destroyed before its feature is freed, and the keeper
    // does not start again.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"keeper:Start:run", "inLevel:Start:level", "inLevel:OnDestroy:level",
                                        "level:freed", "inLevel:Start:level"}));
    journal.clear();
    runtime.Shutdown();
    // The level's feature goes only after the behaviours of both scenes. There is no "run:freed",
    // because the run's own features are still there after Shutdown.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"inLevel:OnDestroy:level", "keeper:OnDestroy:run", "level:freed"}));
}

TEST_F(SceneManagerTest, UnknownSceneNameIsAnErrorAndChangesNothing) {
    LogCapture log;
    EXPECT_FALSE(Scenes().LoadScene("Nowhere"));
    // A refused name must leave no request behind, or the next frame would still try to change
    // scenes.
    EXPECT_FALSE(Scenes().LoadPending());
    EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 1);
}

TEST_F(SceneManagerTest, TemplateTreeWakesOnlyOnceFullyBuilt) {
    struct Link : public Behaviour {
        SceneObject* target = nullptr;
        bool sawTarget = false;
        void Awake() override { sawTarget = target != nullptr; }
    };
    // The builder runs once for each Instantiate, so every copy links to its own body, as the
    // checks on a and b confirm.
    Template tmpl("Soldier", [](SceneObject& root) {
        SceneObject& body = root.GetScene().CreateObject("body", &root);
        Link& link = root.AddBehaviour<Link>();
        link.target = &body; // set after AddBehaviour: Awake must not have run yet
    });
    SceneObject& a = Scenes().Instantiate(tmpl);
    SceneObject& b = Scenes().Instantiate(tmpl);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Name(), "Soldier");
    EXPECT_TRUE(a.GetBehaviour<Link>()->sawTarget);
    EXPECT_EQ(a.GetBehaviour<Link>()->target, a.Find("body"));
    EXPECT_EQ(b.GetBehaviour<Link>()->target, b.Find("body"));
    EXPECT_TRUE(a.ActiveInHierarchy());
}

TEST_F(SceneManagerTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    SceneObject& o = Scenes().CreateObject("o");
    Throws& bad = o.AddBehaviour<Throws>();
    o.AddBehaviour<Journal>(journal, "after");
    LogCapture log;
    // Two frames show that a throwing behaviour is neither removed nor disabled, and that the one
    // after it on the same object still gets its Update in each frame.
    Frames(2);
    EXPECT_EQ(bad.updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken update"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after:Update"), 2);
}

TEST_F(SceneManagerTest, FocusAndQuitReachLiveBehaviours) {
    Scenes().CreateObject("o").AddBehaviour<Journal>(journal, "o");
    // Drops the entries from creation, leaving only what the notifications and the shutdown cause.
    // Quit must come while the behaviour is still enabled, ahead of OnDisable and OnDestroy.
    journal.clear();
    runtime.NotifyFocus(false);
    runtime.NotifyFocus(true);
    runtime.Shutdown();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"o:FocusLost", "o:Focus", "o:Quit", "o:OnDisable", "o:OnDestroy"}));
}

} // namespace
} // namespace Engine
