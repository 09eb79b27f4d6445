/*
 * Puts scene texts into a content library, loads them by name in a running engine and checks the
 * objects, references, physics and navigation mesh that result. The order is the same throughout:
 * templates and scenes go into the library, the library registers its scenes, a scene is loaded
 * and a frame is run before anything is inspected. Log messages tell a newly baked mesh from a
 * reopened one. The last test does the same with the engine's own content files, copied to a
 * temporary folder.
 */
#include "engine/content/ContentTestSupport.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/save/TemporaryFolder.h"

#include <filesystem>

namespace Engine::Testing {
namespace {

constexpr const char* walker = R"({"collider": {"shape": "capsule", "radius": 0.3, "height": 1.8},
    "agent": {"speed": 3, "radius": 0.3}, "behaviours": [{"type": "Holder", "hit": "."}]})";

// The ground box is 1 high and centred at -0.5, so its top is at height 0, where the walker and
// the points stand. Points, its children and Data have no collider and so add nothing to the
// physics object count.
constexpr const char* field = R"({
    "navigation": {"agentRadius": 0.3, "cellSize": 0.3},
    "objects": [
        {"name": "Ground", "layer": 0, "position": [0, -0.5, 0], "collider": {"shape": "box", "size": [30, 1, 30]},
         "nav": "walkable"},
        {"name": "Rock", "position": [0, 1, 0], "collider": {"shape": "box", "size": [3, 2, 3]}, "nav": "obstacle"},
        {"name": "Door", "position": [0, 1, 12], "collider": {"shape": "box", "size": [4, 2, 0.5]}},
        {"name": "Points", "children": [{"name": "A", "position": [-8, 0, -8]}, {"name": "B", "position": [8, 0, -8]}]},
        {"name": "Walker", "template": "Walker", "position": [-8, 0, -8]},
        {"name": "Data", "behaviours": [{"type": "Holder", "hit": "Door", "eye": "Walker",
                                         "points": ["Points/A", "Points/B"], "spawn": "Walker"}]}
    ]})";

struct SceneLoadTest : ContentFixture, ::testing::Test {
    // GoogleTest builds a new fixture for each test, so the template is added each time; without
    // it the "Walker" entries in the scene texts would not resolve.
    SceneLoadTest() { AddTemplate("Walker", walker); }
};

TEST_F(SceneLoadTest, ALoadedSceneHasItsObjectsReferencesPhysicsAndABakedMesh) {
    auto added = library.AddScene("Field", field);
    ASSERT_TRUE(added) << added.Err().Text();
    library.RegisterScenes(Scenes());
    LogCapture log;
    ASSERT_TRUE(Scenes().LoadScene("Field"));
    Frames(1);
    Scene& scene = Scenes().Active();
    EXPECT_EQ(scene.Name(), "Field");
    const Holder& data = *scene.FindRoot("Data")->GetBehaviour<Holder>();
    // The kind of field decides what a name turns into: "Door" in hit gives that object's
    // collider, while "Walker" in eye gives the object itself.
    EXPECT_EQ(data.hit.Get(), scene.FindRoot("Door")->GetBehaviour<Collider>());
    EXPECT_EQ(data.eye, scene.FindRoot("Walker"));
    // A path starts at a root object and goes down through children, and the list keeps the order
    // of the text.
    EXPECT_EQ(data.points, (std::vector<SceneObject*>{scene.FindRoot("Points")->Find("A"),
                                                      scene.FindRoot("Points")->Find("B")}));
    EXPECT_EQ(data.countAtAwake, 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "baked in"), 1);
    EXPECT_FLOAT_EQ(NavMesh::Of(scene).Settings().agentRadius, 0.3f);
    EXPECT_EQ(PhysicsWorld::Of(scene).ObjectCount(), 4); // ground, rock, door, walker
    NavAgent& agent = *scene.FindRoot("Walker")->GetBehaviour<NavAgent>();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({8, 0, -8}));
    RaycastHit hit;
    // The line runs from z = 20 towards 0 at height 1. It meets the door's near face at 12 + 0.25
    // = 12.25, well before the rock, whose near face is at 1.5, so the nearest hit must be the
    // door.
    EXPECT_TRUE(PhysicsWorld::Of(scene).LineCast({0, 1, 20}, {0, 1, 0}, allLayers, hit));
    EXPECT_EQ(hit.object->Name(), "Door");
}

TEST_F(SceneLoadTest, ASceneLoadedAgainOpensTheMeshItBakedTheFirstTime) {
    ASSERT_TRUE(library.AddScene("Field", field));
    library.RegisterScenes(Scenes());
    // One capture spans both loads, so the counts below are totals: one bake and one reopening
    // account for the two loads.
    LogCapture log;
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(Scenes().LoadScene("Field"));
        Frames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Info, "baked in"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "opened from an earlier bake"), 1);
    EXPECT_TRUE(Scenes().Active().FindRoot("Walker")->GetBehaviour<NavAgent>()->IsOnNavMesh());
}

TEST_F(SceneLoadTest, SceneFaultsNameTheFileThePathAndWhatWasExpected) {
    // The object name in the message is the part of the path that failed: for "W/Arm" the root W
    // is found, and it is its child Arm that is missing.
    const ContentFault cases[] = {
        {R"({"objects": [{"behaviours": [{"type": "Holder", "hit": "Dor"}]}]})",
         "/objects/0/behaviours/0/hit", "has no object \"Dor\""},
        {R"({"objects": [{"name": "W", "template": "Walker"}, {"behaviours": [{"type": "Holder", "hit": "W/Arm"}]}]})",
         "/objects/1/behaviours/0/hit", "has no object \"Arm\""},
        {R"({"objects": [{"behaviours": [{"type": "Holder", "hit": ""}]}]})", "/objects/0/behaviours/0/hit",
         "a root object's name first"},
        {R"({"objects": [{"template": "Runner"}]})", "/objects/0/template", "the name of a template"},
        {R"({"objects": {}})", "/objects", "an array"},
        {R"({"object": []})", "/object", "a known member (navigation, objects)"},
        {R"({"objects": [], "navigation": {"agentRadius": -1}})", "/navigation/agentRadius",
         "a number from 0"},
        {R"({"objects": [], "navigation": {"agentSize": 1}})", "/navigation/agentSize", "a known member"},
    };
    ExpectFaults(cases, "Broken.json", [&](const char* text) {
        auto added = library.AddScene("Broken", text);
        // The cases share one library and one scene name, so a refused text must leave nothing
        // behind under that name.
        EXPECT_FALSE(library.HasScene("Broken"));
        return added;
    });
}

/// The engine's own fixtures under content/ (the game's files need the game's readers), copied into
/// `folder`.
std::filesystem::path EngineContent(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path from = SLINGSHOT_CONTENT_DIR;
    const fs::path to = folder / "content";
    // The parent folders have to exist first: copy_file does not create them, and the recursive
    // copy makes only the target folder itself and what lies below it.
    fs::create_directories(to / "scenes");
    fs::create_directories(to / "templates");
    fs::copy_file(from / "physics.json", to / "physics.json");
    fs::copy(from / "templates" / "engine", to / "templates" / "engine", fs::copy_options::recursive);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "EngineDemo.json" is copied, "MyEngine.json" is not.
    for (const auto& entry : fs::directory_iterator(from / "scenes"))
        if (entry.path().filename().string().rfind("Engine", 0) == 0)
            fs::copy_file(entry.path(), to / "scenes" / entry.path().filename());
    return to;
}

TEST(ContentFolderTest, TheEngineFixturesUnderContentLoadAndTheirScenesBuild) {
    RuntimeFixture f;
    const Tavrine::Test::TemporaryFolder folder;
    ContentLibrary library;
    auto loaded = library.LoadFolder(EngineContent(folder.Path()));
    ASSERT_TRUE(loaded) << loaded.Err().Text();
    // These two names are required before the loop, since with an empty list of scenes the loop
    // would check nothing and still pass.
    ASSERT_TRUE(library.HasScene("EngineDemo"));
    ASSERT_TRUE(library.HasScene("EngineArena"));
    library.RegisterScenes(f.Scenes());
    // The capture begins after the folder has been read, so the error count at the end covers
    // building and running the scenes, all of them together.
    LogCapture log;
    for (const std::string& name : library.SceneNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(f.Scenes().LoadScene(name));
        f.Frames(1);
        // Each scene in the library has to end up with a baked mesh, so an engine scene file added
        // later must bring walkable ground.
        EXPECT_TRUE(NavMesh::Of(f.Scenes().Active()).IsBaked());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

} // namespace
} // namespace Engine::Testing
